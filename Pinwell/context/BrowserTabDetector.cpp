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
    const auto target = BrowserTarget::make(application.applicationId, application.localizedName,
                                            application.processIdentifier);
    if (!target)
        co_return BrowserTabDetection{std::nullopt, State::notBrowser};
    const BrowserTabReadResult read = co_await m_tabReader.readActiveTab(*target);
    BrowserTabDetection detection;
    detection.page = pageOf(*target, read, &detection.accessState);
    co_return detection;
}

DetectedBrowserPage BrowserTabDetector::pageOf(const BrowserTarget& target,
                                               const BrowserTabReadResult& read,
                                               BrowserContextAccessState* accessState)
{
    DetectedBrowserPage page;
    page.browserApplicationIdentifier = target.applicationId;
    page.browserName = target.applicationName;
    page.title = text::trimmedNonEmpty(snapshotTitle(read));
    page.urlString = text::trimmedNonEmpty(snapshotAddress(read));
    page.source = snapshotTitle(read) || snapshotAddress(read) ? read.source
                                                               : BrowserContextSource::browserOnly;

    State state;
    if (page.urlString) {
        state = State::full;
        page.capability = BrowserContextCapability::page;
        page.confidence = BrowserContextConfidence::exactPage;
    } else if (page.title) {
        state = State::titleOnly;
        page.capability = BrowserContextCapability::title;
        page.confidence = BrowserContextConfidence::windowTitle;
    } else {
        state = read.accessState;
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
