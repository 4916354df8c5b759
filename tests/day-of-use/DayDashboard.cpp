// The dashboard at the end of the afternoon: the day's cues found, filtered, looked at, deleted
// and brought back.
#include "DayChapters.h"
#include "DayPlacesSteps.h"
#include "DaySettingsSteps.h"

namespace pinwell::e2e::day {

namespace {

// Clicks the middle of `node` with the pointer, as a person does.
bool clickOn(Day& day, const std::optional<AtspiNode>& node)
{
    const auto where = node ? node->screenExtents() : std::nullopt;
    if (!where || where->isEmpty())
        return false;
    day.desktop.input().movePointer(where->center());
    day.desktop.input().click(where->center());
    return true;
}

// The header's count of the cues listed, once it reads `count`.
bool listsCount(const AtspiNode& window, int count)
{
    const QString text =
        count == 1 ? QStringLiteral("1 cue") : QStringLiteral("%1 cues").arg(count);
    return waitShowing(window, "label", text).has_value();
}

// The first card of the grid (the newest cue), clicked or right-clicked.
bool clickFirstCard(Day& day, const AtspiNode& window, MouseButton button = MouseButton::left)
{
    const auto grid = window.waitFor("list");
    const auto area = grid ? grid->screenExtents() : std::nullopt;
    if (!area)
        return false;
    day.desktop.input().movePointer(area->topLeft() + QPoint(80, 80));
    day.desktop.input().click(area->topLeft() + QPoint(80, 80), button);
    return true;
}

// Chooses `entry` in the menu that is open, with the pointer.
bool chooseInMenu(Day& day, const QString& entry)
{
    return clickOn(day, waitShowing(*day.application, "menu item", entry));
}

// Whether a card of the grid is read as holding `part` (cards are read by kind, text and status).
bool cardListed(const AtspiNode& window, const QString& part)
{
    return waitUntil([&] {
        const auto grid = window.find("list");
        if (!grid)
            return false;
        for (const AtspiNode& card : grid->children())
            if (card.name().contains(part))
                return true;
        return false;
    });
}

std::optional<AtspiNode> labelIn(const AtspiNode& window, const QString& part)
{
    return waitFor<AtspiNode>([&]() -> std::optional<AtspiNode> {
        for (const AtspiNode& node : window.findAll("label"))
            if (node.name().contains(part) && node.has(AtspiState::showing))
                return node;
        return std::nullopt;
    });
}

int savedCount(const Day& day)
{
    return int(storedCues(day.home()).value_or(QJsonArray()).size());
}

} // namespace

// From the tray the person opens the dashboard: searches for the bank, filters by the recipes
// site, opens Later and looks at the link in the inspector; deletes it, undoes that, deletes it
// again and restores it from Recently Deleted.
void useTheDashboard(Day& day)
{
    const auto window = openSettingsFromTray(day.desktop, *day.pinwell, *day.application,
                                             "Open Dashboard…", "Pinwell Dashboard");
    ASSERT_TRUE(window) << "the tray menu opened no dashboard\n" << day.log();
    const int saved = savedCount(day);

    // Search.
    const auto searchBox = window->waitFor("filler", "Search");
    ASSERT_TRUE(searchBox);
    ASSERT_TRUE(clickOn(day, searchBox->find("push button", "Search cues")));
    ASSERT_TRUE(waitUntil([&] { return searchBox->find("text", "Search cues").has_value(); }));
    day.desktop.input().type("bank");
    ASSERT_TRUE(listsCount(*window, 1)) << "the search did not narrow the list to the bank";
    EXPECT_TRUE(cardListed(*window, "Call the bank")) << "the card of the bank is not shown";
    day.screenshot("day-dashboard-search.png", window->screenExtents().value_or(QRect()));
    ASSERT_TRUE(clickOn(day, window->waitFor("push button", "Clear search")));
    ASSERT_TRUE(listsCount(*window, saved)) << "clearing the search did not list every cue";

    // The place filter: the recipes site.
    ASSERT_TRUE(clickOn(day, window->waitFor("button menu", "Filter by place")));
    ASSERT_TRUE(chooseInMenu(day, "127.0.0.1")) << "the places offer no recipes site";
    ASSERT_TRUE(listsCount(*window, 1)) << "the place filter did not narrow the list";
    EXPECT_TRUE(cardListed(*window, "Soak the beans")) << "the checklist is not the site's cue";
    ASSERT_TRUE(clickOn(day, window->waitFor("button menu", "Filter by place")));
    ASSERT_TRUE(chooseInMenu(day, "Clear place filter"));
    ASSERT_TRUE(listsCount(*window, saved));

    // The Later library, and the link in the inspector.
    ASSERT_TRUE(clickOn(day, window->waitFor("push button", "Later, 1")))
        << "Later does not hold the link set aside";
    ASSERT_TRUE(listsCount(*window, 1));
    ASSERT_TRUE(clickFirstCard(day, *window));
    const auto inspector = waitShowing(*window, {}, "Cue inspector");
    ASSERT_TRUE(inspector) << "a click on the card opened no inspector\n" << day.log();
    EXPECT_TRUE(labelIn(*window, "Read this tonight")) << "the inspector does not show the link";
    day.screenshot("day-dashboard-inspector.png", window->screenExtents().value_or(QRect()));

    // Back to the grid: delete and undo; delete again and restore from Recently Deleted.
    const auto backToGrid = waitShowing(*window, "push button", "Return to grid", 2s);
    if (backToGrid) {
        ASSERT_TRUE(clickOn(day, backToGrid));
    }
    ASSERT_TRUE(clickFirstCard(day, *window, MouseButton::right));
    ASSERT_TRUE(chooseInMenu(day, "Delete Cue"));
    ASSERT_TRUE(waitUntil([&] { return savedCount(day) == saved - 1; })) << day.log();
    ASSERT_TRUE(waitShowing(*window, "push button", "Undo deletion")) << "no Undo offered";
    day.desktop.input().pressChord("Ctrl+z");
    ASSERT_TRUE(waitUntil([&] { return savedCount(day) == saved; })) << "Undo kept it deleted";

    ASSERT_TRUE(clickFirstCard(day, *window, MouseButton::right));
    ASSERT_TRUE(chooseInMenu(day, "Delete Cue"));
    ASSERT_TRUE(waitUntil([&] { return savedCount(day) == saved - 1; })) << day.log();
    ASSERT_TRUE(clickOn(day, window->waitFor("push button", "Recently Deleted, 1")));
    ASSERT_TRUE(listsCount(*window, 1));
    ASSERT_TRUE(clickFirstCard(day, *window));
    const auto restore = waitShowing(*window, "push button", "Restore");
    day.screenshot("day-dashboard-recently-deleted.png", window->screenExtents().value_or(QRect()));
    ASSERT_TRUE(clickOn(day, restore)) << "the deleted link offers no Restore\n" << day.log();
    ASSERT_TRUE(waitUntil([&] { return savedCount(day) == saved; })) << "Restore kept it away";
    // A restored cue comes back as just seen, no longer set aside.
    EXPECT_FALSE(day.stored("Read this tonight", "snoozedUntil").has_value());

    ASSERT_TRUE(closeWindow(day, *window)) << "Alt+F4 left the dashboard open";
}

} // namespace pinwell::e2e::day
