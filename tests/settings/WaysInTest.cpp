#include "Pinwell/settings/WaysIn.h"

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

struct Case {
    const char* name;
    WaysIn ways;
    bool trayLocked;
    bool notchLocked;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class WaysInTest : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(WaysInTest, theLastWayInCannotBeSwitchedOff)
{
    const Case& c = GetParam();
    EXPECT_EQ(c.ways.trayLocked(), c.trayLocked);
    EXPECT_EQ(c.ways.notchLocked(), c.notchLocked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaysInTest,
    ::testing::Values(
        Case{"both shown", {true, true, true}, false, false},
        Case{"tray only", {true, false, true}, true, false},
        Case{"pill only", {false, true, true}, false, true},
        Case{"pill with a tray setting but no tray", {true, true, false}, false, true},
        Case{"tray setting alone on a desktop without a tray", {true, false, false}, true, false},
        Case{"neither (stored so by hand)", {false, false, true}, false, false}));
