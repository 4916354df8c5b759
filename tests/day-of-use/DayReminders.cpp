// Notes with a reminder time, and the reminder that comes within the day.
#include "DayChapters.h"
#include "DayPlacesSteps.h"

namespace pinwell::e2e::day {

namespace {

const QString stretch = QStringLiteral("Stretch in 1 minute");

// Types `text` into the composer, takes the reminder it suggests and leaves the note with Return;
// says what the composer showed as scheduled.
::testing::AssertionResult leaveWithReminder(Day& day, const QString& text,
                                             const QString& capture = {})
{
    day.desktop.input().movePointer(QPoint(day.pill().center().x(), 12));
    const auto field = waitShowing(*day.application, "text", noteField);
    if (!field || !clickInto(day, *field))
        return ::testing::AssertionFailure() << "hovering the pill opened no composer\n"
                                             << day.log();
    day.desktop.input().type(text);
    if (!waitUntil([&] { return field->text() == text; }))
        return ::testing::AssertionFailure() << "the composer holds " << field->text();
    std::optional<AtspiNode> suggestion;
    waitUntil([&] {
        for (const AtspiNode& button : day.application->findAll("push button"))
            if (button.name().startsWith("Set a reminder for "))
                suggestion = button;
        return suggestion.has_value();
    });
    if (!suggestion || !suggestion->press())
        return ::testing::AssertionFailure() << "no reminder was suggested for " << text;
    if (!labelHolding(day, "Scheduled · "))
        return ::testing::AssertionFailure() << "the reminder is not shown as scheduled";
    if (!capture.isEmpty())
        day.screenshot(capture);
    day.desktop.input().pressChord("Return");
    if (!waitUntil([&] { return day.stored(text, "sandboxNoteReminderAt").has_value(); }))
        return ::testing::AssertionFailure() << text << " was not saved with its reminder\n"
                                             << day.log();
    if (!composerClosed(day))
        return ::testing::AssertionFailure() << "the composer stayed open";
    return ::testing::AssertionSuccess();
}

std::optional<QDateTime> reminderOf(const Day& day, const QString& text)
{
    const auto stored = day.stored(text, "sandboxNoteReminderAt");
    if (!stored)
        return std::nullopt;
    return QDateTime::fromString(*stored, Qt::ISODate);
}

} // namespace

// At the editor the person leaves a call for tomorrow at 9am and a stretch in one minute. Left
// just before the minute is waited for: a reminder that came due during an earlier chapter would
// peek while that chapter still waits for its card to close, unseen by the next.
void leaveReminders(Day& day)
{
    ASSERT_TRUE(day.desktop.activateWindow(day.editor));
    ASSERT_TRUE(leaveWithReminder(day, "Call the bank tomorrow at 9am", "day-reminder-9am.png"));
    const auto nine = reminderOf(day, "Call the bank tomorrow at 9am");
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->toLocalTime().time(), QTime(9, 0));
    EXPECT_EQ(nine->toLocalTime().date(), QDate::currentDate().addDays(1));

    const QDateTime typed = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(leaveWithReminder(day, stretch));
    const auto soon = reminderOf(day, stretch);
    ASSERT_TRUE(soon);
    EXPECT_GE(typed.secsTo(*soon), 50);
    EXPECT_LE(typed.secsTo(*soon), 70);
}

// Whether dunst shows a notification now or has shown one that names `text`.
bool notifiedOf(const Day& day, const QString& text)
{
    if (day.desktop.notifications().displayedCount() > 0)
        return true;
    for (const ShownNotification& shown : day.desktop.notifications().history())
        if (shown.summary.contains(text) || shown.body.contains(text))
            return true;
    return false;
}

// The minute is up: the stretch shows as a desktop notification and peeks in the pill wherever
// the person is (once no card holds the pill); it is done from its card.
void reminderArrives(Day& day)
{
    const auto due = reminderOf(day, stretch);
    ASSERT_TRUE(due);
    const auto untilDue = std::chrono::milliseconds(
        std::max<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(*due)));
    // The peek lasts a moment unless the pointer rests on it: the person points at it as soon as
    // the screen shows it, while the notification arrives beside it.
    bool pointed = false;
    bool notified = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!pointed && (pointed = day.peekOnScreen()))
                day.desktop.input().movePointer(day.peekBand().center());
            notified = notified || notifiedOf(day, "Stretch");
            return pointed && notified;
        },
        untilDue + 20s))
        << (notified ? "the reminder did not peek\n" : "no desktop notification for the reminder\n")
        << day.log();
    if (day.desktop.notifications().displayedCount() > 0)
        day.screenshot("day-reminder-notification.png", QRect(960, 0, 960, 300));
    bool named = false;
    for (const ShownNotification& shown : day.desktop.notifications().shownSoFar())
        named = named || shown.summary.contains("Stretch") || shown.body.contains("Stretch");
    EXPECT_TRUE(named) << "the notification does not name the reminder";

    ASSERT_TRUE(day.openCard()) << "the peek went before it was clicked\n" << day.log();
    EXPECT_TRUE(day.cardShows(stretch));
    day.screenshot("day-reminder.png");
    EXPECT_TRUE(finishFromCard(day, stretch));
}

} // namespace pinwell::e2e::day
