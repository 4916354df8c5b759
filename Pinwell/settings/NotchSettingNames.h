#pragma once

#include "Eavesly/NotchPlacement.h"
#include "Pinwell/model/NotchAnimationStyle.h"
#include "Pinwell/storage/PreferenceValues.h"
#include "Pinwell/ui-kit/PinwellSelectionMenu.h"

#include <QString>

// The English names the Notch page shows for the values of its settings (looked up when shown),
// and the menu entries built from them; each entry carries the value as an int.
namespace pinwell::notch_setting_names {

QString name(PinwellAppearance appearance);
// The appearance's footnote.
QString footnote(PinwellAppearance appearance);
// "Top", "Bottom", ...: the value's name with its first letter capitalised.
QString name(eavesly::NotchPlacement placement);
QString name(IdleNotchSize size);
QString name(NotchSize size);
QString name(NotchDisplayMode mode);
QString name(NotchAnimationStyle style);

template <typename T> PinwellSelectionMenu::Option option(T value)
{
    return {name(value), int(value), true};
}

template <typename T> T valueOf(const QVariant& selection)
{
    return T(selection.toInt());
}

} // namespace pinwell::notch_setting_names
