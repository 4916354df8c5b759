#include "Eavesly/NotchMotion.h"
#include "Eavesly/ReduceMotion.h"

#include <gtest/gtest.h>

using namespace eavesly;

namespace {

class ScopedReduceMotion final : public ReduceMotionSource {
public:
    explicit ScopedReduceMotion(bool reduce) : m_reduce(reduce) { setReduceMotionSource(this); }
    ~ScopedReduceMotion() override { setReduceMotionSource(nullptr); }
    bool shouldReduceMotion() const override { return m_reduce; }

private:
    bool m_reduce;
};

} // namespace

TEST(NotchMotion, presetTable)
{
    using A = Animation;
    const NotchMotion s = NotchMotion::standard();
    EXPECT_EQ(s.expand, A::spring(0.42, 0.8));
    EXPECT_EQ(s.collapse, A::spring(0.3, 1.0));
    EXPECT_EQ(s.peek, A::spring(0.3, 0.5));
    EXPECT_EQ(s.hover, A::spring(0.38, 0.8));
    EXPECT_EQ(s.contentMorph, A::timingCurve(0.4, 0, 0.2, 1, 0.45));
    EXPECT_EQ(s.highlight, A::easeInOut(0.15));
    EXPECT_EQ(s.expandedUnmountDelay, 0.36);
    EXPECT_EQ(s.hoverScale, 1.028);
    EXPECT_EQ(s.peekScale, 1.04);
    EXPECT_EQ(s.peekDuration, 0.3);

    const NotchMotion c = NotchMotion::crisp();
    EXPECT_EQ(c.hover, A::easeOut(0.14));
    EXPECT_EQ(c.contentMorph, A::easeInOut(0.22));
    EXPECT_EQ(c.peekScale, 1.03);

    const NotchMotion p = NotchMotion::playful();
    EXPECT_EQ(p.expand, A::spring(0.5, 0.68));
    EXPECT_EQ(p.peek, A::spring(0.34, 0.42));
    EXPECT_EQ(p.contentMorph, A::spring(0.42, 0.82));
    EXPECT_EQ(p.contentRevealDelay, 0.12);
    EXPECT_EQ(p.peekScale, 1.07);

    const NotchMotion r = NotchMotion::reduced();
    for (const auto& phase : {r.expand, r.collapse, r.peek})
        EXPECT_EQ(phase, A::easeOut(0.2));
    EXPECT_EQ(r.hoverScale, 1.0);
    EXPECT_EQ(r.peekScale, 1.0);
    EXPECT_EQ(r.peekDuration, 0.24);
}

TEST(NotchMotion, animationForEachPhase)
{
    const NotchMotion s = NotchMotion::standard();
    EXPECT_EQ(s.animation(NotchPhase::collapsed), Animation::spring(0.3, 1.0));
    EXPECT_EQ(s.animation(NotchPhase::expanded), s.expand);
    EXPECT_EQ(s.animation(NotchPhase::peeking), s.peek);
}

TEST(NotchMotion, contentFade)
{
    const NotchMotion crisp = NotchMotion::crisp();
    const Animation in = crisp.contentFade(true);
    EXPECT_EQ(in.kind, Animation::Kind::easeOut);
    EXPECT_EQ(in.delay, 0.05);
    EXPECT_EQ(in.duration, 0.16);
    const Animation out = crisp.contentFade(false);
    EXPECT_EQ(out.kind, Animation::Kind::easeIn);
    EXPECT_EQ(out.delay, 0);
    EXPECT_EQ(out.duration, 0.09);
}

TEST(NotchMotion, resolvedFollowsTheReduceMotionSettingAtEachCall)
{
    {
        ScopedReduceMotion on(true);
        EXPECT_EQ(NotchMotion::resolved(NotchMotion::playful()), NotchMotion::reduced());
    }
    ScopedReduceMotion off(false);
    EXPECT_EQ(NotchMotion::resolved(NotchMotion::playful()), NotchMotion::playful());
}

TEST(NotchMotion, withoutAnInstalledSourceMotionIsNotReducedAndUninstallingRestoresTheOneBefore)
{
    EXPECT_FALSE(reduceMotionSource().shouldReduceMotion());
    ScopedReduceMotion outer(true);
    ScopedReduceMotion inner(false);
    EXPECT_EQ(setReduceMotionSource(&outer), &inner);
    EXPECT_TRUE(reduceMotionSource().shouldReduceMotion());
    EXPECT_EQ(setReduceMotionSource(nullptr), &outer);
    EXPECT_FALSE(reduceMotionSource().shouldReduceMotion());
}

TEST(NotchMotion, equalityCoversEveryField)
{
    NotchMotion a = NotchMotion::standard();
    NotchMotion b = a;
    EXPECT_EQ(a, b);
    b.peekDuration = 0.31;
    EXPECT_NE(a, b);
    b = a;
    b.expand = Animation::spring(0.42, 0.81);
    EXPECT_NE(a, b);
}
