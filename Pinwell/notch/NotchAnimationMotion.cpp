/*
 * Builds the set of animations, scales and timings the notch uses for a chosen style. One path
 * fills in the style's own values, the other takes the library's reduced animations, and both then
 * pass through the same step for the content timings.
 */
#include "Pinwell/notch/NotchAnimationMotion.h"

namespace pinwell {
namespace {

using A = eavesly::Animation;

// Timings shared by every style, with or without reduced motion.
eavesly::NotchMotion withSharedTimings(eavesly::NotchMotion motion)
{
    // Applied last, so these values win over whatever the earlier step left in the fields.
    motion.contentRevealDuration = 0.16;
    motion.contentRevealDelay = 0.065;
    motion.contentHideDuration = 0.08;
    motion.expandedUnmountDelay = 0.3;
    motion.peekDuration = 0.22;
    return motion;
}

eavesly::NotchMotion styled(NotchAnimationStyle style)
{
    // Values common to most styles come first and a case below overrides them where it differs:
    // minimal shortens the content morph from 0.17 to 0.12, and fluid and minimal set both scales
    // to 1.0. These defaults must therefore stay ahead of the switch.
    eavesly::NotchMotion m;
    m.contentMorph = A::easeInOut(0.17);
    m.highlight = A::easeInOut(0.1);
    m.hoverScale = 1.012;
    m.peekScale = 1.02;
    switch (style) {
    case NotchAnimationStyle::smooth:
        m.expand = A::spring(0.38, 0.84);
        m.collapse = A::spring(0.24, 1.0);
        m.peek = A::spring(0.4, 0.7);
        m.hover = A::easeOut(0.12);
        break;
    case NotchAnimationStyle::gentleSpring:
        m.expand = A::spring(0.4, 0.78);
        m.collapse = A::spring(0.26, 1.0);
        m.peek = A::spring(0.4, 0.78);
        m.hover = A::spring(0.28, 0.9);
        break;
    case NotchAnimationStyle::bouncy:
        m.expand = A::spring(0.36, 0.68);
        m.collapse = A::spring(0.24, 1.0);
        m.peek = A::spring(0.36, 0.68);
        m.hover = A::spring(0.25, 0.82);
        break;
    case NotchAnimationStyle::fluid:
        m.expand = A::timingCurve(0.22, 0.68, 0, 1, 0.38);
        m.collapse = A::easeInOut(0.26);
        m.peek = A::timingCurve(0.22, 0.68, 0, 1, 0.38);
        m.hover = A::easeInOut(0.18);
        m.hoverScale = 1.0;
        m.peekScale = 1.0;
        break;
    case NotchAnimationStyle::minimal:
        m.expand = A::easeOut(0.16);
        m.collapse = A::easeOut(0.14);
        m.peek = A::easeOut(0.16);
        m.hover = A::easeOut(0.1);
        m.contentMorph = A::easeInOut(0.12);
        m.hoverScale = 1.0;
        m.peekScale = 1.0;
        break;
    }
    return m;
}

// Copies just the six animations out of the library's preset. The scales are set to 1.0, which
// leaves sizes unchanged, and other fields keep their defaults until the shared timings are filled
// in.
eavesly::NotchMotion reduced()
{
    const eavesly::NotchMotion preset = eavesly::NotchMotion::reduced();
    eavesly::NotchMotion m;
    m.expand = preset.expand;
    m.collapse = preset.collapse;
    m.peek = preset.peek;
    m.hover = preset.hover;
    m.contentMorph = preset.contentMorph;
    m.highlight = preset.highlight;
    m.hoverScale = 1.0;
    m.peekScale = 1.0;
    return m;
}

} // namespace

eavesly::NotchMotion motion(NotchAnimationStyle style, bool reduceMotion)
{
    return withSharedTimings(reduceMotion ? reduced() : styled(style));
}

} // namespace pinwell
