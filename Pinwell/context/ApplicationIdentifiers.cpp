#include "Pinwell/context/ApplicationIdentifiers.h"

#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

std::optional<QString> foldedApplicationIdentifier(const std::optional<QString>& identifier)
{
    const auto trimmed = text::trimmedNonEmpty(identifier);
    if (!trimmed)
        return std::nullopt;
    return text::lowercasedPosix(*trimmed);
}

bool sameApplicationIdentifier(const std::optional<QString>& a, const std::optional<QString>& b)
{
    return a == b;
}

} // namespace pinwell
