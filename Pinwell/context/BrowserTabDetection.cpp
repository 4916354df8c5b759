#include "Pinwell/context/BrowserTabDetection.h"

#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

std::optional<BrowserTabSnapshot> BrowserTabDetection::snapshot() const
{
    if (!page)
        return std::nullopt;
    BrowserTabSnapshot snapshot{text::trimmedNonEmpty(page->title),
                                text::trimmedNonEmpty(page->urlString)};
    if (!snapshot.title && !snapshot.urlString)
        return std::nullopt;
    return snapshot;
}

} // namespace pinwell
