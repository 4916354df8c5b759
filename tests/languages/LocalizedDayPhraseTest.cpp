/*
 * Checks the reminder title that asks for a time once a day is known, in nine languages. One table
 * pairs ten English day expressions with the dates they name, and each language supplies ten
 * expected titles in the same order. The parameterized test runs once per language: it selects
 * that language in a new store, then compares the titles by index. The two lists are tied together
 * by position alone, so a change to one must be matched in the other.
 */
#include "Pinwell/languages/LocalizedDayPhrase.h"
#include "Platform/UserDefaults.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Defined before the table of kinds because that table calls day() during its own initialization,
// and globals in one file are initialized from top to bottom.
const QTimeZone zone("America/New_York");

// Takes the month first, and the year defaults to 2026, so only a date in another year has to name
// it.
QDateTime day(int month, int d, int year = 2026)
{
    // Midnight belongs to this zone, and the test passes the same zone to the title call. Read
    // elsewhere the date could shift: midnight on 17 December in New York is still 21:00 on the
    // 16th in Los Angeles.
    return QDateTime(QDate(year, month, d), QTime(0, 0), zone);
}

// An expression together with the start of the day it stands for. A part of the day, as in "friday
// afternoon", stays in the expression and leaves the time at midnight.
struct Named {
    const char* expression;
    QDateTime day;
};

// The days a reading names, on Wednesday 16 December 2026.
const Named kinds[] = {
    {"tomorrow", day(12, 17)},         {"day after tomorrow", day(12, 18)},
    {"friday", day(12, 18)},           {"next friday", day(12, 25)},
    {"december 31", day(12, 31)},      {"january 6 2027", day(1, 6, 2027)},
    {"friday afternoon", day(12, 18)}, {"tomorrow morning", day(12, 17)},
    {"evening", day(12, 16)},          {"next friday evening", day(12, 25)},
};

// One language's expectations. The titles are UTF-8 bytes, decoded only when compared.
struct Case {
    AppLanguage language;
    std::vector<const char*> titles; // one for each kind above, in order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Failures then show the language's code rather than the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << rawValue(c.language).toStdString();
}

// Carries no state of its own; it only binds the parameter type to the test.
class ChooseATime : public testing::TestWithParam<Case> {};

TEST_P(ChooseATime, namesTheDayInTheChosenLanguage)
{
    const auto defaults = platform::UserDefaults::inMemory();
    // Refers to the defaults above, so it is declared after them and destroyed first.
    LanguageStore store{*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US")};
    store.setSelection(GetParam().language);
    // Stops this language's run before the loop if the counts differ, since indexing a shorter
    // vector would read past its end.
    ASSERT_EQ(GetParam().titles.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        // Names the expression in a failure message; the loop goes on, so one run reports every
        // wrong title.
        SCOPED_TRACE(kinds[i].expression);
        // Both expression and date matter: "day after tomorrow" and "friday" are both 18 December,
        // yet English expects "the day after tomorrow" for one and "this Friday" for the other.
        EXPECT_EQ(chooseATimeTitle(kinds[i].expression, kinds[i].day, zone, store),
                  QString::fromUtf8(GetParam().titles[i]));
    }
}

// A new kind needs a title at the same index in every list here. Titles are whole sentences
// because word order and joining differ: for "next friday evening" German expects "nächsten
// Freitagabend", while Indonesian puts its words for next week after the evening, "Jumat malam
// minggu depan". The year is expected only where the expression gives one, as at index 5 but not
// at index 4.
INSTANTIATE_TEST_SUITE_P(
    Languages, ChooseATime,
    testing::Values(
        Case{AppLanguage::en,
             {"Reminder · Choose a time for tomorrow",
              "Reminder · Choose a time for the day after tomorrow",
              "Reminder · Choose a time for this Friday",
              "Reminder · Choose a time for next Friday", "Reminder · Choose a time on December 31",
              "Reminder · Choose a time on January 6, 2027",
              "Reminder · Choose a time for this Friday afternoon",
              "Reminder · Choose a time for tomorrow morning",
              "Reminder · Choose a time for this evening",
              "Reminder · Choose a time for next Friday evening"}},
        Case{AppLanguage::de,
             {"Erinnerung · Wähle eine Uhrzeit für morgen",
              "Erinnerung · Wähle eine Uhrzeit für übermorgen",
              "Erinnerung · Wähle eine Uhrzeit für diesen Freitag",
              "Erinnerung · Wähle eine Uhrzeit für nächsten Freitag",
              "Erinnerung · Wähle eine Uhrzeit am 31. Dezember",
              "Erinnerung · Wähle eine Uhrzeit am 6. Januar 2027",
              "Erinnerung · Wähle eine Uhrzeit für diesen Freitagnachmittag",
              "Erinnerung · Wähle eine Uhrzeit für morgen früh",
              "Erinnerung · Wähle eine Uhrzeit für heute Abend",
              "Erinnerung · Wähle eine Uhrzeit für nächsten Freitagabend"}},
        Case{AppLanguage::es,
             {"Recordatorio · Elige una hora para mañana",
              "Recordatorio · Elige una hora para pasado mañana",
              "Recordatorio · Elige una hora para el viernes",
              "Recordatorio · Elige una hora para el próximo viernes",
              "Recordatorio · Elige una hora para el 31 de diciembre",
              "Recordatorio · Elige una hora para el 6 de enero de 2027",
              "Recordatorio · Elige una hora para el viernes por la tarde",
              "Recordatorio · Elige una hora para mañana por la mañana",
              "Recordatorio · Elige una hora para esta noche",
              "Recordatorio · Elige una hora para el próximo viernes por la noche"}},
        Case{AppLanguage::fr,
             {"Rappel · Choisissez une heure pour demain",
              "Rappel · Choisissez une heure pour après-demain",
              "Rappel · Choisissez une heure pour vendredi",
              "Rappel · Choisissez une heure pour vendredi prochain",
              "Rappel · Choisissez une heure pour le 31 décembre",
              "Rappel · Choisissez une heure pour le 6 janvier 2027",
              "Rappel · Choisissez une heure pour vendredi après-midi",
              "Rappel · Choisissez une heure pour demain matin",
              "Rappel · Choisissez une heure pour ce soir",
              "Rappel · Choisissez une heure pour vendredi prochain dans la soirée"}},
        Case{AppLanguage::id,
             {"Pengingat · Pilih waktu untuk besok", "Pengingat · Pilih waktu untuk lusa",
              "Pengingat · Pilih waktu untuk Jumat ini",
              "Pengingat · Pilih waktu untuk Jumat depan",
              "Pengingat · Pilih waktu pada 31 Desember",
              "Pengingat · Pilih waktu pada 6 Januari 2027",
              "Pengingat · Pilih waktu untuk Jumat sore ini",
              "Pengingat · Pilih waktu untuk besok pagi", "Pengingat · Pilih waktu untuk malam ini",
              "Pengingat · Pilih waktu untuk Jumat malam minggu depan"}},
        Case{AppLanguage::ja,
             {"リマインダー · 明日の時刻を選択", "リマインダー · 明後日の時刻を選択",
              "リマインダー · 金曜日の時刻を選択", "リマインダー · 来週の金曜日の時刻を選択",
              "リマインダー · 12月31日の時刻を選択", "リマインダー · 2027年1月6日の時刻を選択",
              "リマインダー · 金曜日の午後の時刻を選択", "リマインダー · 明日の朝の時刻を選択",
              "リマインダー · 今日の夕方の時刻を選択",
              "リマインダー · 来週の金曜日の夕方の時刻を選択"}},
        Case{AppLanguage::simplified,
             {"提醒 · 选择明天的时间", "提醒 · 选择后天的时间", "提醒 · 选择星期五的时间",
              "提醒 · 选择下星期五的时间", "提醒 · 选择12月31日的时间",
              "提醒 · 选择2027年1月6日的时间", "提醒 · 选择星期五下午的时间",
              "提醒 · 选择明天早上的时间", "提醒 · 选择今天晚上的时间",
              "提醒 · 选择下星期五晚上的时间"}},
        Case{AppLanguage::traditional,
             {"提醒 · 選擇明天的時間", "提醒 · 選擇後天的時間", "提醒 · 選擇星期五的時間",
              "提醒 · 選擇下星期五的時間", "提醒 · 選擇12月31日的時間",
              "提醒 · 選擇2027年1月6日的時間", "提醒 · 選擇星期五下午的時間",
              "提醒 · 選擇明天早上的時間", "提醒 · 選擇今天晚上的時間",
              "提醒 · 選擇下星期五晚上的時間"}},
        Case{AppLanguage::ar,
             {"تذكير · اختر وقتًا: غدًا", "تذكير · اختر وقتًا: بعد غد",
              "تذكير · اختر وقتًا: يوم الجمعة", "تذكير · اختر وقتًا: يوم الجمعة القادم",
              "تذكير · اختر وقتًا: ٣١ ديسمبر", "تذكير · اختر وقتًا: ٦ يناير ٢٠٢٧",
              "تذكير · اختر وقتًا: يوم الجمعة بعد الظهر", "تذكير · اختر وقتًا: صباح الغد",
              "تذكير · اختر وقتًا: مساء اليوم", "تذكير · اختر وقتًا: يوم الجمعة القادم مساءً"}}));

} // namespace
