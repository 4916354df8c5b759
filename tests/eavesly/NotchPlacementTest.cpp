#include "Eavesly/NotchPlacement.h"

#include <gtest/gtest.h>

using namespace eavesly;

namespace {

const Rect screen(0, 0, 1512, 982);
const Rect visible(0, 70, 1512, 879); // menu bar 33 above, dock 70 below

} // namespace

TEST(NotchPlacement, windowFrameForEachPlacement)
{
    const Size size(580, 316);
    struct Case {
        NotchPlacement placement;
        Rect frame;
    } cases[] = {
        {NotchPlacement::top, {466, 666, 580, 316}},
        {NotchPlacement::bottom, {466, 0, 580, 316}},
        {NotchPlacement::left, {12, 351.5, 580, 316}},
        {NotchPlacement::right, {920, 351.5, 580, 316}},
        {NotchPlacement::floating, {466, 569, 580, 316}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowFrame(c.placement, screen, visible, size), c.frame)
            << rawValue(c.placement).toStdString();
}

TEST(NotchPlacement, oversizedWindowsAreCutToTheBasis)
{
    const Size huge(4000, 3000);
    for (auto p : allNotchPlacements) {
        const Rect f = windowFrame(p, screen, visible, huge);
        const bool full = p == NotchPlacement::top || p == NotchPlacement::bottom;
        EXPECT_EQ(f.size(), full ? screen.size() : visible.size());
        EXPECT_EQ(f.origin(), full ? screen.origin() : visible.origin());
    }
}

TEST(NotchPlacement, sideMarginShrinksWithTheSpareWidth)
{
    const Rect narrow(0, 0, 600, 800);
    EXPECT_EQ(windowFrame(NotchPlacement::left, narrow, narrow, {580, 300}).x, 10);
    EXPECT_EQ(windowFrame(NotchPlacement::right, narrow, narrow, {580, 300}).x, 10);
    EXPECT_EQ(windowFrame(NotchPlacement::left, narrow, narrow, {600, 300}).x, 0);
}

TEST(NotchPlacement, floatingWindowTooTallSitsAtTheBottom)
{
    EXPECT_EQ(windowFrame(NotchPlacement::floating, screen, visible, {580, 850}).y, 70);
}

TEST(NotchPlacement, anchoredHitRect)
{
    const Rect frame(100, 200, 600, 300);
    const Rect hit(258, 468, 284, 32); // hanging from the frame's top edge
    EXPECT_EQ(anchoredHitRect(NotchPlacement::top, hit, frame), hit);
    EXPECT_EQ(anchoredHitRect(NotchPlacement::floating, hit, frame), hit);
    EXPECT_EQ(anchoredHitRect(NotchPlacement::bottom, hit, frame), Rect(258, 200, 284, 32));
    EXPECT_EQ(anchoredHitRect(NotchPlacement::left, hit, frame), Rect(100, 334, 284, 32));
    EXPECT_EQ(anchoredHitRect(NotchPlacement::right, hit, frame), Rect(416, 334, 284, 32));
}

TEST(NotchPlacement, rawValues)
{
    const char* names[] = {"top", "bottom", "left", "right", "floating"};
    for (std::size_t i = 0; i < allNotchPlacements.size(); ++i) {
        EXPECT_EQ(rawValue(allNotchPlacements[i]), names[i]);
        EXPECT_EQ(notchPlacementFromRawValue(names[i]), allNotchPlacements[i]);
    }
    EXPECT_EQ(notchPlacementFromRawValue("Top"), std::nullopt);
    EXPECT_EQ(notchPlacementFromRawValue("middle"), std::nullopt);
}
