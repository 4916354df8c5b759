#pragma once

namespace pinwell {

// The heights of the composer's two scrolling areas, computed before the views lay themselves
// out so that the pill can be sized first. Pure functions of plain numbers, safe on any thread.

// Height of the file shelf's grid for `itemCount` tiles across `width` with `availableHeight`
// of room: at most three rows of 96-point tiles with 12-point gaps, 58 when empty, never more
// than the room less 80 and never less than 54.
double fileShelfViewportHeight(int itemCount, double width, double availableHeight);

struct ChecklistViewport {
    double viewportHeight = 0; // a whole number of 25-point rows 6 points apart, up to six
    double totalHeight = 0;    // the composer's height with that viewport
    double effectiveBase = 0;  // the composer's base height, at least 210

    bool operator==(const ChecklistViewport&) const = default;
};

// The checklist rows' viewport for `rowCount` rows, the composer's `baseHeight` and the height
// the display offers.
ChecklistViewport checklistViewportMetrics(int rowCount, double baseHeight, double availableHeight);

} // namespace pinwell
