/*
 * Splits a label at the last occurrence of a place's name to make room for the place's icon.
 */
#include "Pinwell/composer/PlaceIconText.h"

#include "Pinwell/composer/PlaceIconImage.h"

namespace pinwell {
QString PlaceIconText::plainText() const
{
    return before + after;
}

PlaceIconText placeIconText(const QString& text, const LeaveItThereTarget& target,
                            const PlaceIconMap& placeIcons,
                            ContextApplicationIconCache* applications)
{
    const QString name = targetName(target);
    // An empty name would match at the end of the text, so it counts as not found.
    const qsizetype found = name.isEmpty() ? -1 : text.lastIndexOf(name);
    if (found < 0)
        return {text, std::nullopt, {}};
    std::optional<QImage> icon = placeIconImage(target, placeIcons, applications);
    if (!icon)
        return {text, std::nullopt, {}};
    // “Call at Cafe now” with the name “Cafe” gives “Call at ” and “ Cafe now”.
    return {text.left(found), std::move(icon),
            QStringLiteral(" ") + name + text.mid(found + name.size())};
}

} // namespace pinwell
