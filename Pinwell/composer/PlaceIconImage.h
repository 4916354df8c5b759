#pragma once

#include "Pinwell/language-engine/LeaveItThereTarget.h"
#include "Pinwell/notch-model/NotchModelTypes.h"

#include <QImage>
#include <QString>
#include <optional>

namespace pinwell {

class ContextApplicationIconCache;

// The icon of a place a note is left at: a folder's or file's icon by its kind (the file itself
// is never touched), an application's icon from `applications`, a website's stored icon made
// legible on the dark surface, or the grey link glyph while the website's icon is not known.
// None when there is no icon.
std::optional<QImage> placeIconImage(const LeaveItThereTarget& target,
                                     const PlaceIconMap& placeIcons,
                                     ContextApplicationIconCache* applications);

// The name a target is shown by: the application's name, the website's domain, or the folder's
// or file's name.
QString targetName(const LeaveItThereTarget& target);

} // namespace pinwell
