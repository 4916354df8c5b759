#include "Pinwell/context/AppleEventBrowserContextProvider.h"

#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

QCoro::Task<BrowserTabReadResult>
AppleEventBrowserContextProvider::readActiveTab(BrowserTarget target)
{
    using State = BrowserContextAccessState;
    constexpr auto source = BrowserContextSource::appleEvents;
    if (target.scriptKind == BrowserTarget::ScriptKind::accessibilityOnly)
        co_return BrowserTabReadResult{std::nullopt, State::unsupported, source};

    // The request names a fixed script; the identifier only says where it goes.
    platform::ScriptRequest request;
    request.kind = target.scriptKind == BrowserTarget::ScriptKind::safari
                       ? platform::ScriptKind::safariActiveTab
                       : platform::ScriptKind::chromiumActiveTab;
    request.applicationIdentifier = target.bundleIdentifier;
    const auto reply = co_await m_runner.run(request);
    if (!reply) {
        const bool refused = reply.error().errorNumber == platform::ScriptFailure::notPermitted;
        co_return BrowserTabReadResult{
            std::nullopt, refused ? State::permissionDenied : State::unsupported, source};
    }
    const QStringList& items = reply.value();
    if (items.size() < 2)
        co_return BrowserTabReadResult{std::nullopt, State::titleOnly, source};
    const auto title = text::trimmedNonEmpty(items.at(0));
    const auto address = text::trimmedNonEmpty(items.at(1));
    if (!title && !address)
        co_return BrowserTabReadResult{std::nullopt, State::titleOnly, source};
    co_return BrowserTabReadResult{BrowserTabSnapshot{title, address},
                                   address ? State::full : State::titleOnly, source};
}

} // namespace pinwell
