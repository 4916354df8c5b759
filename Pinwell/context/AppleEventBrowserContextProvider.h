#pragma once

#include "Pinwell/context/BrowserContextProvider.h"
#include "Platform/ScriptRunner.h"

namespace pinwell {

// Reads the active tab by sending the browser the fixed active-tab script of its kind through the
// script runner. Where applications take no scripts (Linux), every read answers `unsupported`
// and the detector relies on accessibility.
class AppleEventBrowserContextProvider final : public BrowserContextProvider {
public:
    explicit AppleEventBrowserContextProvider(platform::ScriptRunner& runner) : m_runner(runner) {}

    QCoro::Task<BrowserTabReadResult> readActiveTab(BrowserTarget target) override;

private:
    platform::ScriptRunner& m_runner;
};

} // namespace pinwell
