#pragma once

#include "Pinwell/context/BrowserTabDetection.h"
#include "Platform/RunningApplication.h"

namespace pinwell {

// Reads the active tab of the browser in front and makes one detection of the answer.
class BrowserTabDetector {
public:
    explicit BrowserTabDetector(BrowserContextProvider& tabReader) : m_tabReader(tabReader) {}

    QCoro::Task<BrowserTabDetection> detect(platform::RunningApplication application);

    static DetectedBrowserPage pageOf(const BrowserTarget& target, const BrowserTabReadResult& read,
                                      BrowserContextAccessState* accessState);

private:
    BrowserContextProvider& m_tabReader;
};

} // namespace pinwell
