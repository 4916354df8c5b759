#pragma once

#include "Eavesly/Animation.h"
#include "Eavesly/NotchPhase.h"

namespace eavesly {

// Every animation curve and timing of a surface. Times are in seconds.
struct NotchMotion {
    Animation expand;
    Animation collapse;
    Animation peek;
    Animation hover;        // offered to hosted content; the library applies none itself
    Animation contentMorph; // a change of the expanded size, when that is animated
    Animation highlight;    // offered to hosted content
    double contentRevealDuration = 0;
    double contentRevealDelay = 0;
    double contentHideDuration = 0;
    double expandedUnmountDelay = 0;
    double hoverScale = 1; // offered to hosted content
    double peekScale = 1;
    double peekDuration = 0;

    Animation animation(NotchPhase phase) const;
    // Incoming content fades in late and eases out; outgoing content fades at once.
    Animation contentFade(bool isIncoming) const;

    static NotchMotion standard();
    static NotchMotion crisp();
    static NotchMotion playful();
    static NotchMotion reduced();

    // `reduced` when the desktop asks for reduced motion (read at each call), else `motion`.
    static NotchMotion resolved(const NotchMotion& motion);

    bool operator==(const NotchMotion&) const = default;
};

} // namespace eavesly
