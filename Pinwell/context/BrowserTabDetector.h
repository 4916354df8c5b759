#pragma once

#include "Pinwell/context/BrowserTabDetection.h"
#include "Platform/RunningApplication.h"

namespace pinwell {

// Reads the active tab of the browser in front: the scripted reader first, accessibility as the
// second opinion when the first answer lacks a title or an address, merged into one detection.
class BrowserTabDetector {
public:
    BrowserTabDetector(BrowserContextProvider& tabReader,
                       BrowserContextProvider& accessibilityProvider)
        : m_tabReader(tabReader), m_accessibilityProvider(accessibilityProvider)
    {
    }

    QCoro::Task<BrowserTabDetection> detect(platform::RunningApplication application);

    static DetectedBrowserPage merge(const BrowserTarget& target,
                                     const BrowserTabReadResult& primary,
                                     const BrowserTabReadResult& fallback,
                                     BrowserContextAccessState* accessState);

private:
    BrowserContextProvider& m_tabReader;
    BrowserContextProvider& m_accessibilityProvider;
};

} // namespace pinwell
