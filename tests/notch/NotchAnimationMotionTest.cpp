/*
 * Pins the values motion() returns for the animation styles, so that a changed curve, duration or
 * scale fails here. Exact samples come first, then a loop over every style for the rules they
 * share, and last the set used when motion is reduced.
 */
#include "Pinwell/notch/NotchAnimationMotion.h"

#include <gtest/gtest.h>

using namespace pinwell;

TEST(NotchAnimationStyle, motions)
{
    using A = eavesly::Animation;
    // The second argument asks for reduced motion.
    const eavesly::NotchMotion smooth = motion(NotchAnimationStyle::smooth, false);
    EXPECT_EQ(smooth.expand, A::spring(0.38, 0.84));
    EXPECT_EQ(smooth.collapse, A::spring(0.24, 1.0));
    EXPECT_EQ(smooth.peek, A::spring(0.4, 0.7));
    EXPECT_EQ(smooth.hover, A::easeOut(0.12));
    EXPECT_EQ(smooth.contentMorph, A::easeInOut(0.17));
    EXPECT_EQ(smooth.highlight, A::easeInOut(0.1));
    EXPECT_DOUBLE_EQ(smooth.hoverScale, 1.012);
    EXPECT_DOUBLE_EQ(smooth.peekScale, 1.02);

    const eavesly::NotchMotion fluid = motion(NotchAnimationStyle::fluid, false);
    EXPECT_EQ(fluid.expand, A::timingCurve(0.22, 0.68, 0, 1, 0.38));
    EXPECT_EQ(fluid.collapse, A::easeInOut(0.26));
    EXPECT_EQ(motion(NotchAnimationStyle::gentleSpring, false).hover, A::spring(0.28, 0.9));
    EXPECT_EQ(motion(NotchAnimationStyle::bouncy, false).peek, A::spring(0.36, 0.68));
    EXPECT_EQ(motion(NotchAnimationStyle::minimal, false).contentMorph, A::easeInOut(0.12));

    for (NotchAnimationStyle style : allCases<NotchAnimationStyle>()) {
        SCOPED_TRACE(rawValue(style).toStdString());
        // Fluid and minimal never grow the notch. The comparison works both ways, so a style that
        // wrongly gains or loses its scale fails.
        const bool scales =
            style != NotchAnimationStyle::fluid && style != NotchAnimationStyle::minimal;
        const eavesly::NotchMotion m = motion(style, false);
        EXPECT_EQ(m.hoverScale > 1.0, scales);
        EXPECT_EQ(m.peekScale > 1.0, scales);
        // These timings depend on neither the style nor reduced motion.
        for (bool reduce : {false, true}) {
            const eavesly::NotchMotion any = motion(style, reduce);
            EXPECT_DOUBLE_EQ(any.contentRevealDuration, 0.16);
            EXPECT_DOUBLE_EQ(any.contentRevealDelay, 0.065);
            EXPECT_DOUBLE_EQ(any.contentHideDuration, 0.08);
            EXPECT_DOUBLE_EQ(any.expandedUnmountDelay, 0.3);
            EXPECT_DOUBLE_EQ(any.peekDuration, 0.22);
        }
    }

    const eavesly::NotchMotion reduced = motion(NotchAnimationStyle::smooth, true);
    // Normally the two differ, for example in their peek springs, but reduced motion ignores the
    // style.
    EXPECT_EQ(reduced, motion(NotchAnimationStyle::bouncy, true));
    // Springs give way to short ease-outs and both scales become 1.0, so nothing bounces or grows.
    // Hover and highlight keep the values smooth has anyway.
    EXPECT_EQ(reduced.expand, A::easeOut(0.2));
    EXPECT_EQ(reduced.collapse, A::easeOut(0.2));
    EXPECT_EQ(reduced.peek, A::easeOut(0.2));
    EXPECT_EQ(reduced.hover, A::easeOut(0.12));
    EXPECT_EQ(reduced.contentMorph, A::easeInOut(0.2));
    EXPECT_EQ(reduced.highlight, A::easeInOut(0.1));
    EXPECT_DOUBLE_EQ(reduced.hoverScale, 1.0);
    EXPECT_DOUBLE_EQ(reduced.peekScale, 1.0);
}
