#include "NotchMotion.h"

#include "Eavesly/ReduceMotion.h"

namespace eavesly {

namespace {

using A = Animation;

} // namespace

Animation NotchMotion::animation(NotchPhase phase) const
{
    switch (phase) {
    case NotchPhase::collapsed:
        return collapse;
    case NotchPhase::expanded:
        return expand;
    case NotchPhase::peeking:
        return peek;
    }
    return collapse;
}

Animation NotchMotion::contentFade(bool isIncoming) const
{
    if (isIncoming)
        return Animation::easeOut(contentRevealDuration).delayed(contentRevealDelay);
    return Animation::easeIn(contentHideDuration);
}

NotchMotion NotchMotion::standard()
{
    static const NotchMotion motion{A::spring(0.42, 0.8),
                                    A::spring(0.3, 1.0),
                                    A::spring(0.3, 0.5),
                                    A::spring(0.38, 0.8),
                                    A::timingCurve(0.4, 0, 0.2, 1, 0.45),
                                    A::easeInOut(0.15),
                                    0.22,
                                    0.08,
                                    0.12,
                                    0.36,
                                    1.028,
                                    1.04,
                                    0.3};
    return motion;
}

NotchMotion NotchMotion::crisp()
{
    static const NotchMotion motion{A::spring(0.3, 1.0),
                                    A::spring(0.2, 1.0),
                                    A::spring(0.24, 0.7),
                                    A::easeOut(0.14),
                                    A::easeInOut(0.22),
                                    A::easeInOut(0.1),
                                    0.16,
                                    0.05,
                                    0.09,
                                    0.26,
                                    1.02,
                                    1.03,
                                    0.24};
    return motion;
}

NotchMotion NotchMotion::playful()
{
    static const NotchMotion motion{A::spring(0.5, 0.68),
                                    A::spring(0.34, 1.0),
                                    A::spring(0.34, 0.42),
                                    A::spring(0.4, 0.7),
                                    A::spring(0.42, 0.82),
                                    A::easeInOut(0.18),
                                    0.26,
                                    0.12,
                                    0.14,
                                    0.42,
                                    1.04,
                                    1.07,
                                    0.36};
    return motion;
}

NotchMotion NotchMotion::reduced()
{
    static const NotchMotion motion{A::easeOut(0.2),
                                    A::easeOut(0.2),
                                    A::easeOut(0.2),
                                    A::easeOut(0.12),
                                    A::easeInOut(0.2),
                                    A::easeInOut(0.1),
                                    0.18,
                                    0.04,
                                    0.12,
                                    0.26,
                                    1.0,
                                    1.0,
                                    0.24};
    return motion;
}

NotchMotion NotchMotion::resolved(const NotchMotion& motion)
{
    return reduceMotionSource().shouldReduceMotion() ? reduced() : motion;
}

} // namespace eavesly
