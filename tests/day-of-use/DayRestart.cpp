// The end of the day: quitting and starting again.
#include "DayChapters.h"

namespace pinwell::e2e::day {

// Quit from the tray menu, start again: the same cues, and the open one still waits at its place.
void quitAndStartAgain(Day& day)
{
    const auto icon = day.desktop.trayIcon(day.pinwell->pid());
    ASSERT_TRUE(icon);
    day.desktop.input().click(icon->center(), MouseButton::right);
    const auto quit = waitShowing(*day.application, "menu item", "Quit Pinwell");
    ASSERT_TRUE(quit && quit->press());
    ASSERT_EQ(day.pinwell->waitForEnd(5s), ProcessEnd::exited(0)) << day.log();
    const std::optional<QJsonArray> before = storedCues(day.home());
    ASSERT_TRUE(before);

    ASSERT_TRUE(day.startProgram());
    EXPECT_EQ(storedCues(day.home()), before);
    EXPECT_TRUE(day.stored("Buy milk", "completedAt").has_value());
    EXPECT_FALSE(day.stored("Reply to Ana", "completedAt").has_value());
    day.screenshot("day-restart.png");
    ASSERT_TRUE(day.peeksAt(day.terminal)) << "the open cue did not wait at the terminal\n"
                                           << day.log();
    ASSERT_TRUE(day.openCard()) << day.log();
    EXPECT_TRUE(day.cardShows("Reply to Ana"));
}

} // namespace pinwell::e2e::day
