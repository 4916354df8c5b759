#include "Pinwell/notch/PeekReadiness.h"

#include <gtest/gtest.h>

using namespace pinwell;

TEST(PeekReadiness, GrantsOnlyAfterTheSameSurfaceWasVisibleLongEnough)
{
    struct Step {
        std::optional<int> surface;
        bool visible;
        double now;
        bool granted;
    };
    const std::vector<Step> steps = {
        {1, true, 10.00, false},           // starts timing
        {1, true, 10.10, false},           // 0.10 s
        {1, true, 10.15, true},            // 0.15 s
        {2, true, 10.20, false},           // another surface restarts timing
        {2, false, 10.40, false},          // invisible forgets it
        {2, true, 10.50, false},           // timing again
        {std::nullopt, true, 10.70, false} // no surface
    };
    PeekReadiness<int> readiness;
    for (const Step& s : steps)
        EXPECT_EQ(readiness.allowsPeek(s.surface, s.visible, s.now), s.granted) << s.now;
}

TEST(PeekReadiness, BlockAfterSwitchRefusesAndForgets)
{
    PeekReadiness<int> readiness;
    readiness.allowsPeek(1, true, 0);
    readiness.blockFrom(1.0);
    EXPECT_FALSE(readiness.allowsPeek(1, true, 1.3));
    EXPECT_FALSE(readiness.allowsPeek(1, true, 1.4)); // block over: timing starts
    EXPECT_FALSE(readiness.allowsPeek(1, true, 1.5));
    EXPECT_TRUE(readiness.allowsPeek(1, true, 1.6));
}

TEST(PeekReadiness, RetriesAfterAnApplicationSwitchReachAReadySurface)
{
    // A panel installed by the switch (a screen change, the pill turned on) is on screen only
    // 0.45 s later: three retries must still reach it once it has been visible long enough.
    PeekReadiness<int> readiness;
    const double switchedAt = 5.0;
    const auto visibleAt = [&](double t) { return t >= switchedAt + 0.45; };
    double now = switchedAt;
    readiness.blockFrom(now);
    bool granted = readiness.allowsPeek(1, visibleAt(now), now);
    for (int retry = 0; retry < 3 && !granted; ++retry) {
        now += readiness.retryDelay(now);
        granted = readiness.allowsPeek(1, visibleAt(now), now);
    }
    EXPECT_TRUE(granted);
    EXPECT_DOUBLE_EQ(readiness.retryDelay(100), 0.2);
}
