/*
 * Turns the values of the notch settings into the English words shown for them. The overloads
 * differ only in the enum they take, so the header's option() template finds the right text from
 * the value's type alone. A value that matches no case in one of the switches gives an empty
 * string, while the placement text is derived from the value's raw name.
 */
#include "Pinwell/settings/NotchSettingNames.h"

namespace pinwell::notch_setting_names {

QString name(PinwellAppearance appearance)
{
    switch (appearance) {
    case PinwellAppearance::visible:
        return QStringLiteral("Show the notch");
    case PinwellAppearance::autoHide:
        return QStringLiteral("Hide until hover");
    case PinwellAppearance::trayOnly:
        return QStringLiteral("Use system tray only");
    }
    // Reached when the value matches no case. valueOf() casts an int to the enum without a check,
    // so such a value can exist.
    return {};
}

QString footnote(PinwellAppearance appearance)
{
    switch (appearance) {
    case PinwellAppearance::visible:
        return QStringLiteral("Keep a small notch visible. Hover over it to leave a cue.");
    case PinwellAppearance::autoHide:
        return QStringLiteral("Hide the resting notch. Hover at its position to open it; "
                              "returning cues can still appear.");
    case PinwellAppearance::trayOnly:
        return QStringLiteral("Use the shortcut or system tray to leave a cue. The icon count "
                              "shows cues here. Returning plays your Return sound if enabled.");
    }
    return {};
}

QString name(eavesly::NotchPlacement placement)
{
    QString text = eavesly::rawValue(placement);
    // Indexing the first character needs a non-empty string. A raw name such as "top" becomes
    // "Top"; an empty one is returned as it is.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString name(IdleNotchSize size)
{
    // Everything other than compact reads as "Standard", including an enumerator added later.
    return size == IdleNotchSize::compact ? QStringLiteral("Compact") : QStringLiteral("Standard");
}

QString name(NotchSize size)
{
    switch (size) {
    case NotchSize::compact:
        return QStringLiteral("Compact");
    case NotchSize::standard:
        // The wording differs on purpose of type: IdleNotchSize::standard reads "Standard", this
        // one "Default".
        return QStringLiteral("Default");
    case NotchSize::spacious:
        return QStringLiteral("Wide");
    case NotchSize::extraWide:
        return QStringLiteral("Extra Wide");
    }
    return {};
}

QString name(NotchDisplayMode mode)
{
    switch (mode) {
    case NotchDisplayMode::main:
        return QStringLiteral("Main Display");
    case NotchDisplayMode::external:
        return QStringLiteral("External Displays");
    case NotchDisplayMode::all:
        return QStringLiteral("All Displays");
    }
    return {};
}

QString name(NotchAnimationStyle style)
{
    switch (style) {
    case NotchAnimationStyle::smooth:
        return QStringLiteral("Smooth");
    case NotchAnimationStyle::gentleSpring:
        return QStringLiteral("Gentle Spring");
    case NotchAnimationStyle::bouncy:
        return QStringLiteral("Bouncy");
    case NotchAnimationStyle::fluid:
        return QStringLiteral("Fluid");
    case NotchAnimationStyle::minimal:
        return QStringLiteral("Minimal");
    }
    return {};
}

} // namespace pinwell::notch_setting_names
