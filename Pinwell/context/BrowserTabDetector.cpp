#include "Pinwell/context/BrowserTabDetector.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {
namespace {

using State = BrowserContextAccessState;

std::optional<QString> snapshotTitle(const BrowserTabReadResult& result)
{
    return result.snapshot ? result.snapshot->title : std::nullopt;
}

std::optional<QString> snapshotAddress(const BrowserTabReadResult& result)
{
    return result.snapshot ? result.snapshot->urlString : std::nullopt;
}

} // namespace

QCoro::Task<BrowserTabDetection>
BrowserTabDetector::detect(platform::RunningApplication application)
{
    const auto target = BrowserTarget::make(application.bundleIdentifier, application.localizedName,
                                            application.processIdentifier);
    if (!target)
        co_return BrowserTabDetection{std::nullopt, State::notBrowser};
    const BrowserTabReadResult primary = co_await m_tabReader.readActiveTab(*target);
    BrowserTabReadResult fallback{std::nullopt, State::unsupported,
                                  BrowserContextSource::accessibility};
    if (!(snapshotTitle(primary) && snapshotAddress(primary)))
        fallback = co_await m_accessibilityProvider.readActiveTab(*target);
    BrowserTabDetection detection;
    detection.page = merge(*target, primary, fallback, &detection.accessState);
    co_return detection;
}

DetectedBrowserPage BrowserTabDetector::merge(const BrowserTarget& target,
                                              const BrowserTabReadResult& primary,
                                              const BrowserTabReadResult& fallback,
                                              BrowserContextAccessState* accessState)
{
    DetectedBrowserPage page;
    page.browserApplicationIdentifier = target.bundleIdentifier;
    page.browserName = target.applicationName;
    page.title = text::trimmedNonEmpty(snapshotTitle(primary) ? snapshotTitle(primary)
                                                              : snapshotTitle(fallback));
    page.urlString = text::trimmedNonEmpty(snapshotAddress(primary) ? snapshotAddress(primary)
                                                                    : snapshotAddress(fallback));
    if (snapshotAddress(primary))
        page.source = primary.source;
    else if (snapshotTitle(fallback) || snapshotAddress(fallback))
        page.source = fallback.source;
    else
        page.source = BrowserContextSource::browserOnly;

    State state;
    if (page.urlString) {
        state = State::full;
        page.capability = BrowserContextCapability::page;
        page.confidence = BrowserContextConfidence::exactPage;
    } else if (page.title) {
        state = primary.accessState == State::permissionDenied ? State::permissionDenied
                                                               : State::titleOnly;
        page.capability = BrowserContextCapability::title;
        page.confidence = BrowserContextConfidence::windowTitle;
    } else {
        state = (primary.accessState == State::permissionDenied ||
                 fallback.accessState == State::permissionDenied)
                    ? State::permissionDenied
                    : primary.accessState;
        page.capability = BrowserContextCapability::application;
        page.confidence = BrowserContextConfidence::application;
    }
    page.domain = BrowserPageContext::domainOf(page.urlString);
    page.normalizedPageID = BrowserPageContext::normalizeURLString(page.urlString);
    if (accessState)
        *accessState = state;
    return page;
}

} // namespace pinwell
