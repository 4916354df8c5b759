#pragma once

#include "Pinwell/language-engine/LeaveItThereTarget.h"
#include "Pinwell/notch-model/NotchModelTypes.h"

#include <QImage>
#include <QString>
#include <optional>

namespace pinwell {

class ContextApplicationIconCache;

// A one-line label in which the place's name is preceded by the place's icon: the text before
// the name, the icon (13 points, sitting 2 points below the baseline's level), then a space, the
// name as the place spells it and the rest. All of it is plain text.
struct PlaceIconText {
    QString before;
    std::optional<QImage> icon; // none: the whole label is `before`
    QString after;

    bool operator==(const PlaceIconText& other) const = default;
    QString plainText() const;
};

// The label with the icon before the last place the target's name stands in `text`; the text
// alone when the name is not in it or the place has no icon.
PlaceIconText placeIconText(const QString& text, const LeaveItThereTarget& target,
                            const PlaceIconMap& placeIcons,
                            ContextApplicationIconCache* applications);

} // namespace pinwell
