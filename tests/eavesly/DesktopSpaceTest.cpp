#include "Eavesly/DesktopSpace.h"

#include <gtest/gtest.h>

using namespace eavesly;

// Two separate X screens of 1920 x 1080 laid side by side: the second one's own coordinates
// start at 0, 0 like the first one's.
TEST(DesktopSpace, aRectangleBelongsToTheSeparateScreenThatHoldsMostOfIt)
{
    const DesktopSpace space{
        QRect(0, 0, 1920, 1080),
        {{QRect(0, 0, 1920, 1080), QPoint(0, 0)}, {QRect(1920, 0, 1920, 1080), QPoint(1920, 0)}}};
    struct Case {
        QRect rect;
        int screen;
    } cases[] = {
        {{630, 0, 660, 364}, 0},  {{2550, 0, 660, 364}, 1},
        {{1800, 0, 660, 364}, 1},                         // mostly on the second screen
        {{1500, 0, 660, 364}, 0}, {{5000, 0, 10, 10}, 0}, // on none: the first
    };
    for (const auto& c : cases)
        EXPECT_EQ(space.screenNumberAt(c.rect), c.screen) << c.rect.x();
    EXPECT_EQ(space.offsetOf(1), QPoint(1920, 0));
    EXPECT_EQ(space.offsetOf(2), QPoint(0, 0));
    EXPECT_EQ(DesktopSpace{QRect(0, 0, 1920, 1080)}.screenNumberAt(QRect(2550, 0, 10, 10)), 0);
}
