// The heights of the file shelf's grid and the checklist's rows before layout.
#include "Pinwell/composer/ComposerViewportMetrics.h"

#include <gtest/gtest.h>
#include <limits>

using namespace pinwell;

namespace {

TEST(ComposerViewportMetricsTest, ShelfShowsUpToThreeRowsWithinTheRoom)
{
    struct Case {
        int items;
        double width;
        double available;
        double height;
    };
    const Case cases[] = {
        {0, 500, 1000, 58},   // empty shelf
        {0, 500, 100, 54},    // the cap is 54
        {1, 500, 1000, 96},   // one row
        {5, 500, 1000, 204},  // 4 columns, 2 rows
        {13, 200, 1000, 312}, // 1 column, rows clamped to 3
        {13, 200, 300, 220},  // capped at the room less 80
        {3, -40, 1000, 312},  // a negative width counts as 0: one column
        {-4, 500, 1000, 58},  // a negative count counts as none
        {1, 500, std::numeric_limits<double>::quiet_NaN(), 54},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileShelfViewportHeight(c.items, c.width, c.available), c.height)
            << c.items << " items, width " << c.width << ", room " << c.available;
}

TEST(ComposerViewportMetricsTest, ChecklistShowsWholeRowsUpToSix)
{
    struct Case {
        int rows;
        double base;
        double available;
        ChecklistViewport expected;
    };
    const Case cases[] = {
        {0, 180, 1000, {25, 210, 210}},   {1, 180, 1000, {25, 210, 210}},
        {3, 210, 1000, {87, 241, 210}},   {6, 210, 1000, {180, 334, 210}},
        {10, 210, 1000, {180, 334, 210}}, {6, 210, 250, {87, 241, 210}}, // room 96: three rows fit
        {6, 300, 200, {25, 300, 300}},                                   // no room at all: one row
    };
    for (const Case& c : cases) {
        const ChecklistViewport got = checklistViewportMetrics(c.rows, c.base, c.available);
        EXPECT_EQ(got, c.expected)
            << c.rows << " rows, base " << c.base << ", room " << c.available << ": got "
            << got.viewportHeight << ", " << got.totalHeight << ", " << got.effectiveBase;
    }
}

} // namespace
