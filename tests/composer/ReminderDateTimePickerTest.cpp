// The reminder date and time picker: the month grid, the menus and what may be confirmed.
#include "Pinwell/composer/ReminderDateTimePicker.h"
#include "Pinwell/languages/AppLanguage.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellSelectionMenu.h"
#include "Platform/UserDefaults.h"
#include "tests/support/EnglishLanguage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

class ReminderDateTimePickerTest : public ::testing::Test {
protected:
    std::unique_ptr<ReminderDateTimePicker> make(const QDateTime& initial, const QTimeZone& zone,
                                                 ReminderDateTimePicker::Options options = {})
    {
        return std::make_unique<ReminderDateTimePicker>(
            store, initial, zone, [this] { return now; },
            [this](const QDateTime& date) { confirmed.append(date); }, std::move(options));
    }

    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    LanguageStore store{*defaults};
    QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    QList<QDateTime> confirmed;
};

TEST_F(ReminderDateTimePickerTest, NothingCanBeConfirmedUntilAFutureTimeIsChosen)
{
    auto picker = make(now, QTimeZone::utc());
    EXPECT_FALSE(picker->confirmButton()->isEnabled());
    EXPECT_EQ(picker->message(), QString());
    EXPECT_EQ(picker->cancelButton(), nullptr);

    picker->setHour(12);
    picker->setMeridiem(QStringLiteral("AM")); // midnight at the start of today: past
    EXPECT_EQ(picker->message(), QString("Choose a future time."));
    EXPECT_FALSE(picker->confirmButton()->isEnabled());
    picker->confirm();
    EXPECT_TRUE(confirmed.isEmpty());

    picker->setHour(7);
    picker->setMinute(5);
    picker->setMeridiem(QStringLiteral("PM"));
    EXPECT_EQ(picker->message(), QString());
    ASSERT_TRUE(picker->confirmButton()->isEnabled());
    picker->confirmButton()->click();
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed.first(), QDateTime(QDate(2026, 1, 5), QTime(19, 5), QTimeZone::utc()));
}

// In every language the time row fits the panel's width with the minute and a chosen hour shown
// whole: the words ("Hour", "AM/PM") are what gets cut.
TEST_F(ReminderDateTimePickerTest, TheMinuteAndTheHourAlwaysShowTheirTwoDigits)
{
    test::EnglishLanguage english;
    LanguageStore& shared = english.store;
    for (AppLanguage language : allAppLanguages()) {
        shared.setSelection(language);
        auto picker = std::make_unique<ReminderDateTimePicker>(
            shared, now, QTimeZone::utc(), [this] { return now; }, [](const QDateTime&) {});
        picker->show();
        QCoreApplication::processEvents();
        const QList<PinwellSelectionMenu*> menus = picker->findChildren<PinwellSelectionMenu*>();
        ASSERT_EQ(menus.size(), picker->usesTwentyFourHourClock() ? 2 : 3);
        PinwellSelectionMenu* hour = menus[0];
        PinwellSelectionMenu* minute = menus[1];
        const int twoDigits = minute->sizeHint().width();
        EXPECT_GE(minute->width(), twoDigits) << rawValue(language).toStdString();
        picker->setHour(12);
        QCoreApplication::processEvents();
        EXPECT_GE(hour->width(), hour->sizeHint().width()) << rawValue(language).toStdString();
        EXPECT_LE(menus.last()->geometry().right(), picker->width())
            << rawValue(language).toStdString();
    }
}

// The hours are those of the clock the language's time format writes: 00 to 23 without AM/PM
// where it counts 24 hours, 01 to 12 with the language's AM and PM otherwise.
TEST_F(ReminderDateTimePickerTest, TheHoursFollowTheLanguagesClock)
{
    const struct {
        AppLanguage language;
        bool twentyFourHours;
        const char16_t* lastHour;
        const char16_t* am; // the AM item, none on the 24-hour clock
    } cases[] = {
        {AppLanguage::en, false, u"12", u"AM"},
        {AppLanguage::ar, false, u"١٢", u"ص"},
        {AppLanguage::traditional, false, u"12", u"上午"},
        {AppLanguage::de, true, u"23", nullptr},
        {AppLanguage::fr, true, u"23", nullptr},
        {AppLanguage::id, true, u"23", nullptr},
        {AppLanguage::ja, true, u"23", nullptr},
        {AppLanguage::simplified, true, u"23", nullptr},
        {AppLanguage::es, true, u"23", nullptr},
    };
    test::EnglishLanguage language;
    for (const auto& c : cases) {
        language.store.setSelection(c.language);
        SCOPED_TRACE(rawValue(c.language).toStdString());
        ReminderDateTimePicker picker(
            language.store, now, QTimeZone::utc(), [this] { return now; }, [](const QDateTime&) {});
        EXPECT_EQ(picker.usesTwentyFourHourClock(), c.twentyFourHours);
        const QList<PinwellSelectionMenu*> menus = picker.findChildren<PinwellSelectionMenu*>();
        ASSERT_EQ(menus.size(), c.am ? 3 : 2);
        const QList<PinwellSelectionMenu::Option>& hours = menus[0]->options();
        ASSERT_EQ(hours.size(), c.twentyFourHours ? 24 : 12);
        EXPECT_EQ(hours.last().title, QString::fromUtf16(c.lastHour));
        if (c.am) {
            EXPECT_EQ(language.store.lookup(menus[2]->options().first().title),
                      QString::fromUtf16(c.am));
            EXPECT_EQ(menus[2]->accessibleName(),
                      language.store.lookup(QStringLiteral("Choose AM or PM")));
        }
    }
}

// On the 24-hour clock the hour alone names the time: 19 is seven in the evening, 0 midnight.
TEST_F(ReminderDateTimePickerTest, OnTheTwentyFourHourClockTheHourAloneConfirms)
{
    test::EnglishLanguage german;
    german.store.setSelection(AppLanguage::de);
    ReminderDateTimePicker picker(
        german.store, now, QTimeZone::utc(), [this] { return now; },
        [this](const QDateTime& date) { confirmed.append(date); });
    ASSERT_TRUE(picker.usesTwentyFourHourClock());
    EXPECT_FALSE(picker.confirmButton()->isEnabled());

    picker.setHour(0); // midnight at the start of today: past
    EXPECT_EQ(picker.message(), german.store.lookup(QStringLiteral("Choose a future time.")));
    EXPECT_FALSE(picker.confirmButton()->isEnabled());
    picker.setHour(24); // not an hour: the choice stays
    EXPECT_EQ(picker.selectedDate(), QDateTime(now.date(), QTime(0, 0), QTimeZone::utc()));

    picker.setHour(19);
    picker.setMinute(5);
    picker.setMeridiem(QStringLiteral("AM")); // no such choice on this clock
    ASSERT_TRUE(picker.confirmButton()->isEnabled());
    picker.confirmButton()->click();
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed.first(), QDateTime(now.date(), QTime(19, 5), QTimeZone::utc()));

    picker.setHour(12);
    picker.setMinute(0);
    EXPECT_EQ(picker.selectedDate(), QDateTime(now.date(), QTime(12, 0), QTimeZone::utc()));
}

TEST_F(ReminderDateTimePickerTest, ClockChangesInBerlinAreRefused)
{
    const QTimeZone berlin("Europe/Berlin");
    now = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    struct Case {
        QDate day;
        int hour;
        const char* meridiem;
        bool allowed;
    };
    const Case cases[] = {
        {QDate(2026, 3, 29), 2, "AM", false}, // skipped when clocks go forward
        {QDate(2026, 3, 29), 3, "AM", true},
        {QDate(2026, 10, 25), 2, "AM", false}, // repeated when clocks go back
        {QDate(2026, 10, 25), 4, "AM", true},
        // On the 24-hour clock (German).
        {QDate(2026, 3, 29), 2, nullptr, false},
        {QDate(2026, 10, 25), 2, nullptr, false},
        {QDate(2026, 10, 25), 14, nullptr, true},
    };
    for (const Case& c : cases) {
        store.setSelection(c.meridiem ? AppLanguage::en : AppLanguage::de);
        auto picker = make(QDateTime(c.day, QTime(12, 0), berlin), berlin);
        picker->setHour(c.hour);
        picker->setMinute(30);
        if (c.meridiem)
            picker->setMeridiem(QString::fromUtf8(c.meridiem));
        EXPECT_EQ(picker->selectedDate().has_value(), c.allowed) << c.day.toString().toStdString();
        EXPECT_EQ(picker->confirmButton()->isEnabled(), c.allowed);
        EXPECT_EQ(picker->message(),
                  c.allowed ? QString()
                            : store.lookup(QStringLiteral(
                                  "This local time is skipped or repeated when clocks change. "
                                  "Choose another time.")));
    }
}

TEST_F(ReminderDateTimePickerTest, TheGridShowsSixWeeksFromTheLocalesFirstWeekday)
{
    // English (United States) weeks start on Sunday; 1 February 2026 is a Sunday.
    auto picker =
        make(QDateTime(QDate(2026, 2, 10), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc());
    const QList<QDate> days = picker->gridDays();
    ASSERT_EQ(days.size(), 42);
    EXPECT_EQ(days.first(), QDate(2026, 2, 1));
    EXPECT_EQ(days.last(), QDate(2026, 3, 14));
    ASSERT_EQ(picker->weekdayHeaders().size(), 7);

    // March 2026 also begins on a Sunday: its grid starts with its first day. April begins on a
    // Wednesday: its grid starts with the end of March.
    picker->showMonth(1);
    EXPECT_EQ(picker->gridDays().first(), QDate(2026, 3, 1));
    picker->showMonth(1);
    EXPECT_EQ(picker->gridDays().first(), QDate(2026, 3, 29));
    picker->showMonth(-1);
    // A day of the next month is chosen in place, without moving the grid.
    picker->selectDay(QDate(2026, 4, 2));
    EXPECT_EQ(picker->selectedDay(), QDate(2026, 4, 2));
    EXPECT_EQ(picker->displayedMonth().month(), 3);
}

TEST_F(ReminderDateTimePickerTest, DaysBeforeTodayCannotBeChosen)
{
    auto picker = make(now, QTimeZone::utc());
    picker->showMonth(-1);
    const QList<QDate> days = picker->gridDays();
    for (int i = 0; i < days.size(); ++i)
        EXPECT_EQ(picker->dayButton(i)->isEnabled(), days[i] >= now.date())
            << days[i].toString().toStdString();
}

// A screen reader reads each day by its full date, hears which one is chosen, and chooses another
// with the day's own action; days before today refuse it.
TEST_F(ReminderDateTimePickerTest, ADayIsChosenThroughAccessibility)
{
    auto picker = make(now, QTimeZone::utc());
    picker->show();
    const QList<QDate> days = picker->gridDays();
    const auto cellOf = [&](const QDate& day) {
        return QAccessible::queryAccessibleInterface(picker->dayButton(int(days.indexOf(day))));
    };
    QAccessibleInterface* today = cellOf(now.date());
    QAccessibleInterface* later = cellOf(now.date().addDays(3));
    QAccessibleInterface* earlier = cellOf(now.date().addDays(-1));
    ASSERT_TRUE(today && later && earlier && today->actionInterface());
    EXPECT_EQ(later->text(QAccessible::Name),
              store.locale().toString(now.date().addDays(3), QLocale::LongFormat));
    EXPECT_TRUE(today->state().checked);
    EXPECT_FALSE(later->state().checked);

    QAccessibleActionInterface* action = later->actionInterface();
    ASSERT_TRUE(action);
    ASSERT_FALSE(action->actionNames().isEmpty());
    action->doAction(action->actionNames().first());
    EXPECT_EQ(picker->selectedDay(), now.date().addDays(3));
    EXPECT_TRUE(later->state().checked);
    EXPECT_FALSE(today->state().checked);

    // Choosing the chosen day again keeps it chosen.
    action->doAction(action->actionNames().first());
    EXPECT_EQ(picker->selectedDay(), now.date().addDays(3));
    EXPECT_TRUE(later->state().checked);

    // A click chooses as before; on the chosen day it keeps it chosen.
    QAbstractButton* tomorrow = picker->dayButton(int(days.indexOf(now.date().addDays(1))));
    tomorrow->click();
    EXPECT_EQ(picker->selectedDay(), now.date().addDays(1));
    tomorrow->click();
    EXPECT_EQ(picker->selectedDay(), now.date().addDays(1));
    EXPECT_TRUE(tomorrow->isChecked());

    EXPECT_TRUE(earlier->state().disabled);
    earlier->actionInterface()->doAction(earlier->actionInterface()->actionNames().value(0));
    EXPECT_EQ(picker->selectedDay(), now.date().addDays(1));
}

TEST_F(ReminderDateTimePickerTest, ACancelActionAddsTheCancelButton)
{
    int cancelled = 0;
    auto picker = make(
        now, QTimeZone::utc(),
        {QStringLiteral("Choose a return time"), QStringLiteral("Do Later"), [&] { ++cancelled; }});
    ASSERT_TRUE(picker->cancelButton());
    picker->cancelButton()->click();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(picker->confirmButton()->text(), QString("Do Later"));
}

// The month heading and the days' spoken names are written as the chosen language writes dates.
TEST_F(ReminderDateTimePickerTest, TheMonthAndTheDaysAreWrittenInTheLanguagesOwnForm)
{
    const struct {
        AppLanguage language;
        const char16_t* month;
        const char16_t* firstOfMonth;
    } cases[] = {
        {AppLanguage::en, u"January 2026", u"Thursday, January 1, 2026"},
        {AppLanguage::de, u"Januar 2026", u"Donnerstag, 1. Januar 2026"},
        {AppLanguage::ja, u"2026年1月", u"2026年1月1日木曜日"},
        {AppLanguage::ar, u"يناير ٢٠٢٦", u"الخميس، ١ يناير ٢٠٢٦"},
        {AppLanguage::es, u"enero de 2026", u"jueves, 1 de enero de 2026"},
    };
    for (const auto& c : cases) {
        store.setSelection(c.language);
        SCOPED_TRACE(rawValue(c.language).toStdString());
        auto picker = make(now, QTimeZone::utc());
        QStringList labels;
        for (const QLabel* label : picker->findChildren<QLabel*>())
            labels.append(label->text());
        EXPECT_TRUE(labels.contains(QString::fromUtf16(c.month)))
            << labels.join(" | ").toStdString();
        const QList<QDate> days = picker->gridDays();
        const qsizetype first = days.indexOf(QDate(2026, 1, 1));
        ASSERT_GE(first, 0);
        EXPECT_EQ(picker->dayButton(int(first))->accessibleName(),
                  QString::fromUtf16(c.firstOfMonth));
    }
}

} // namespace
