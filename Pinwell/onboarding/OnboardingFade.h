#pragma once

class QWidget;

namespace pinwell {

// How long the getting-started window's contents take to appear or go (ease-out).
inline constexpr int onboardingFadeMilliseconds = 160;

// Lets `widget` appear by fading in over the window's fade time; at once when `reduceMotion`.
// The fade's effect is removed when it ends, so the widget draws as usual afterwards.
void fadeIn(QWidget* widget, bool reduceMotion);
// Fades `widget` to `opacity` (0 to 1), at once when `reduceMotion`; the effect stays.
void fadeTo(QWidget* widget, double opacity, bool reduceMotion);

} // namespace pinwell
