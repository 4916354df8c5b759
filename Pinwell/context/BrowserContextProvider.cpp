#include "Pinwell/context/BrowserContextProvider.h"

#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

BrowserTabReadResult BrowserTabReadResult::make(const std::optional<QString>& title,
                                                const std::optional<QString>& urlString,
                                                BrowserContextSource source)
{
    const auto cleanTitle = text::trimmedNonEmpty(title);
    const auto cleanAddress = text::trimmedNonEmpty(urlString);
    if (!cleanTitle && !cleanAddress)
        return {std::nullopt, BrowserContextAccessState::unsupported, source};
    return {BrowserTabSnapshot{cleanTitle, cleanAddress},
            cleanAddress ? BrowserContextAccessState::full : BrowserContextAccessState::titleOnly,
            source};
}

} // namespace pinwell
