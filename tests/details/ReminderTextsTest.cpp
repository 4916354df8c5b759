// The reminder's words: the day label, the reminder lines with their time zones, and what the
// notification did, with and without a report from the last reconciliation.
#include "Pinwell/details/CueStatusTexts.h"
#include "Pinwell/details/ReminderDateLabel.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Takes a UTC wall-clock time, so a label asked for in UTC shows these same digits whatever zone
// the test machine is in.
QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

// Each test gets a new fixture, so a language selected in one test can't reach the next. The
// settings live in memory and no file of the person running the tests is touched.
struct Reminders : ::testing::Test {
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    // Built from `*defaults`, so it has to stay declared after it: members are constructed in the
    // order they are declared.
    LanguageStore store{*defaults};
    // A fixed moment passed to every call that needs the present, which keeps the expected words
    // from depending on the day the tests run.
    QDateTime now = at(2026, 1, 5, 9, 0);
    // The expected texts are English unless a test selects another language itself.
    void SetUp() override { store.setSelection(AppLanguage::en); }

    Continuation noteAt(std::optional<QDateTime> reminder)
    {
        Continuation cue;
        cue.payload = ContinuationPayload::note("n");
        cue.noteReminderAt = reminder;
        return cue;
    }
};

} // namespace

// The day word follows calendar days, not hours elapsed: 07:00 is still "Today" at 09:00 though it
// has passed, and 08:00 the next day is "Tomorrow" though only 23 hours away. Yesterday has no
// word of its own. "Tomorrow" also wins across New Year, while a plain date gains its year once
// that differs from the year of `now`.
TEST_F(Reminders, dayLabelsSayTodayTomorrowOrTheDate)
{
    const QTimeZone utc = QTimeZone::utc();
    const struct {
        QDateTime date;
        QDateTime now;
        const char* dayPart;
    } cases[] = {
        {at(2026, 1, 5, 17, 30), at(2026, 1, 5, 9, 0), "Today"},
        {at(2026, 1, 5, 7, 0), at(2026, 1, 5, 9, 0), "Today"},
        {at(2026, 1, 6, 8, 0), at(2026, 1, 5, 9, 0), "Tomorrow"},
        {at(2026, 1, 7, 8, 0), at(2026, 1, 5, 9, 0), "Jan 7"},
        {at(2026, 1, 4, 8, 0), at(2026, 1, 5, 9, 0), "Jan 4"},
        {at(2027, 1, 1, 8, 0), at(2026, 12, 31, 9, 0), "Tomorrow"},
        {at(2027, 1, 2, 8, 0), at(2026, 12, 31, 9, 0), "Jan 2, 2027"},
    };
    for (const auto& c : cases) {
        const QString label = reminderDateLabel(c.date, c.now, utc, store);
        // Including the separator makes the whole day part count: "Jan 2 · " would fail where "Jan
        // 2, 2027 · " is expected.
        EXPECT_TRUE(label.startsWith(QString(c.dayPart) + " · ")) << label.toStdString();
    }
    store.setSelection(AppLanguage::de);
    const QString german = reminderDateLabel(at(2026, 1, 6, 8, 0), now, utc, store);
    EXPECT_FALSE(german.startsWith("Tomorrow"));
    EXPECT_TRUE(german.contains(" · "));
}

// The day and the time are written in each language's own order, words and digits; only the
// " · " between them is the program's own.
TEST_F(Reminders, dayLabelsAreWrittenAsEachLanguageWritesDates)
{
    const QTimeZone utc = QTimeZone::utc();
    // Three days after `now`, so neither day word applies and the date itself is written. The
    // one-digit day and the minute 05 show where a language pads with a zero and where it doesn't.
    const QDateTime thisYear = at(2026, 1, 8, 14, 5);
    const QDateTime nextYear = at(2027, 3, 2, 14, 5);
    // UTF-16 literals compared in full, so the narrow no-break space (U+202F) before the English
    // "PM" matters; an ordinary space there would fail.
    const struct {
        AppLanguage language;
        const char16_t* sameYear;
        const char16_t* otherYear;
    } cases[] = {
        {AppLanguage::en, u"Jan 8 · 2:05\u202FPM", u"Mar 2, 2027 · 2:05\u202FPM"},
        {AppLanguage::ja, u"1月8日 · 14:05", u"2027年3月2日 · 14:05"},
        {AppLanguage::simplified, u"1月8日 · 14:05", u"2027年3月2日 · 14:05"},
        {AppLanguage::traditional, u"1月8日 · 下午2:05", u"2027年3月2日 · 下午2:05"},
        {AppLanguage::ar, u"٨ يناير · ٢:٠٥ م", u"٢ مارس ٢٠٢٧ · ٢:٠٥ م"},
        {AppLanguage::es, u"8 ene · 14:05", u"2 mar 2027 · 14:05"},
        {AppLanguage::de, u"8. Jan. · 14:05", u"2. März 2027 · 14:05"},
        {AppLanguage::fr, u"8 janv. · 14:05", u"2 mars 2027 · 14:05"},
        {AppLanguage::id, u"8 Jan · 14.05", u"2 Mar 2027 · 14.05"},
    };
    for (const auto& c : cases) {
        store.setSelection(c.language);
        // Names the language in a failure of either check below, which would otherwise show only
        // the two strings.
        SCOPED_TRACE(rawValue(c.language).toStdString());
        EXPECT_EQ(reminderDateLabel(thisYear, now, utc, store), QString::fromUtf16(c.sameYear));
        EXPECT_EQ(reminderDateLabel(nextYear, now, utc, store), QString::fromUtf16(c.otherYear));
    }
}

// After other words of its line (a table row's place) the day word is written as inside a
// sentence: German "morgen" is tomorrow, where "Morgen" would read as the morning; opening a
// line it stays the label's word.
TEST_F(Reminders, aDayWordAfterOtherWordsIsWrittenAsInsideASentence)
{
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime tomorrow = at(2026, 1, 6, 21, 47);
    const QDateTime today = at(2026, 1, 5, 21, 47);
    // English keeps its capital in both places and Japanese has no case, so for those two the
    // opening and inner forms are equal.
    const struct {
        AppLanguage language;
        const char16_t* opening;
        const char16_t* afterText;
        const char16_t* todayAfterText;
    } cases[] = {
        {AppLanguage::en, u"Tomorrow · 9:47\u202FPM", u"Tomorrow · 9:47\u202FPM",
         u"Today · 9:47\u202FPM"},
        {AppLanguage::de, u"Morgen · 21:47", u"morgen · 21:47", u"heute · 21:47"},
        {AppLanguage::es, u"Mañana · 21:47", u"mañana · 21:47", u"hoy · 21:47"},
        {AppLanguage::fr, u"Demain · 21:47", u"demain · 21:47", u"aujourd’hui · 21:47"},
        {AppLanguage::id, u"Besok · 21.47", u"besok · 21.47", u"hari ini · 21.47"},
        {AppLanguage::ja, u"明日 · 21:47", u"明日 · 21:47", u"今日 · 21:47"},
    };
    for (const auto& c : cases) {
        store.setSelection(c.language);
        SCOPED_TRACE(rawValue(c.language).toStdString());
        // No place is passed here, which pins the default to the form that opens a line.
        EXPECT_EQ(reminderDateLabel(tomorrow, now, utc, store), QString::fromUtf16(c.opening));
        EXPECT_EQ(reminderDateLabel(tomorrow, now, utc, store, ReminderLabelPlace::afterText),
                  QString::fromUtf16(c.afterText));
        EXPECT_EQ(reminderDateLabel(today, now, utc, store, ReminderLabelPlace::afterText),
                  QString::fromUtf16(c.todayAfterText));
    }
}

// Completion comes first, then the state reported for the cue's id. Only without an entry do the
// settings and the clock decide: notifications off, then already due, then still ahead.
TEST_F(Reminders, timeAlertFollowsTheReportThenTheFallback)
{
    const Continuation future = noteAt(now.addSecs(3600));
    // A copy keeps the id, so the "failed" entry filed under `future.id` matches this cue too, and
    // "done wins" really sets completion against a reported state.
    Continuation done = future;
    done.completedAt = now;
    // `report({})` passes an empty optional and gives a report without entries, which is what
    // leads to the fallback rows.
    const auto report = [&](std::optional<ReminderAlertState> state) {
        ReminderReport r;
        if (state)
            r.states.insert(future.id, *state);
        return r;
    };
    const struct {
        const char* what;
        Continuation cue;
        ReminderReport report;
        // Stays true in the "disabled" row, so its text can come only from the report and not from
        // this switch.
        bool notificationsOn;
        const char* text;
    } cases[] = {
        {"done wins", done, report(ReminderAlertState::failed), true, "Done · no reminder waiting"},
        {"scheduled", future, report(ReminderAlertState::scheduled), true, "Reminder is set"},
        {"delivered", future, report(ReminderAlertState::delivered), true,
         "Notification delivered"},
        {"disabled", future, report(ReminderAlertState::disabled), true, "Notifications are off"},
        {"denied", future, report(ReminderAlertState::permissionDenied), true,
         "Allow notifications for Pinwell in your desktop’s settings"},
        {"unconfirmed", future, report(ReminderAlertState::dueUnconfirmed), true,
         "We couldn’t confirm whether the notification appeared"},
        {"failed", future, report(ReminderAlertState::failed), true,
         "We couldn’t set the notification. Your cue is saved."},
        {"no entry, notifications off", future, report({}), false, "Notifications are off"},
        {"no entry, already due", noteAt(now.addSecs(-60)), report({}), true,
         "We couldn’t confirm whether the notification appeared"},
        // Before the first reconciliation a reminder still ahead has simply been set.
        {"no entry, still ahead", future, report({}), true, "Reminder is set"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeAlertText(c.cue, c.report, c.notificationsOn, now, store), QString(c.text))
            << c.what;
}

// At 09:00 the reminder of 08:00 has passed, but the snooze until 10:00 is still ahead and decides
// the text. The second check uses the same reminder without a snooze, to show that the snooze
// alone makes the difference.
TEST_F(Reminders, aSnoozeDateCountsInsteadOfTheReminderTime)
{
    Continuation cue = noteAt(now.addSecs(-3600));
    cue.snoozedUntil = now.addSecs(3600);
    EXPECT_EQ(notificationStatusText(cue, true, now), "Reminder is set");
    EXPECT_EQ(notificationStatusText(noteAt(now.addSecs(-3600)), true, now),
              "We couldn’t confirm whether the notification appeared");
}

// The line about the original zone appears only when the reminder's zone differs from the one it
// is shown in. Here 10:00 UTC is 05:00 in New York and 11:00 in Berlin, which gives three lines;
// shown in New York itself, two are enough.
TEST_F(Reminders, detailLinesNameTheZoneTheReminderWasSetIn)
{
    Continuation cue = noteAt(now.addSecs(3600));
    cue.reminderTimeZoneID = "America/New_York";
    const QStringList elsewhere =
        reminderDetailLines(cue, *cue.noteReminderAt, now, QTimeZone("Europe/Berlin"), store);
    // Asserted rather than expected, because the lines below index into the list and must not run
    // on a shorter one.
    ASSERT_EQ(elsewhere.size(), 3);
    EXPECT_TRUE(elsewhere[0].startsWith("Scheduled · "));
    EXPECT_TRUE(elsewhere[1].startsWith("Originally set for "));
    EXPECT_TRUE(elsewhere[1].endsWith(" in New York time."));
    EXPECT_EQ(elsewhere[2], "If you travel, the reminder still happens at the same moment.");

    const QStringList home =
        reminderDetailLines(cue, *cue.noteReminderAt, now, QTimeZone("America/New_York"), store);
    ASSERT_EQ(home.size(), 2);
    EXPECT_EQ(home[1], "Shown in this computer’s local time.");

    // An id that names no known zone drops the line about the original zone instead of printing an
    // unusable name, leaving two lines even though Berlin is the zone shown.
    cue.reminderTimeZoneID = "Not/AZone";
    EXPECT_EQ(reminderDetailLines(cue, *cue.noteReminderAt, now, QTimeZone("Europe/Berlin"), store)
                  .size(),
              2);
}

// One cue is carried through every step, so the order of the assignments matters: when
// `completedAt` is set, the snooze is still 60 seconds ahead, and "Done" has to win over "Later".
TEST(CueStatus, doneBeatsLaterAndAPastSnoozeIsWaiting)
{
    const QDateTime now = at(2026, 1, 5, 9, 0);
    Continuation cue;
    EXPECT_EQ(cueStatusText(cue, now).title, "Waiting");
    cue.snoozedUntil = now.addSecs(-1);
    EXPECT_EQ(cueStatusText(cue, now).title, "Waiting");
    cue.snoozedUntil = now.addSecs(60);
    EXPECT_EQ(cueStatusText(cue, now).title, "Later");
    cue.completedAt = now;
    // Compares the icon as well as the title. The extra parentheses keep the macro from splitting
    // its arguments at the comma inside the braces.
    EXPECT_EQ(cueStatusText(cue, now), (CueStatus{"Done", Hugeicon::done}));
}
