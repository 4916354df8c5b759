// Shown dates in each of the nine languages, as a reader of that language expects them, and a
// guard that no shown date is written with a fixed pattern.
#include "Pinwell/languages/LocalizedDates.h"
#include "Pinwell/languages/AppLanguage.h"
#include "Platform/UserDefaults.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Tuesday 6 January 2026, 09:45 UTC.
const QDateTime morning(QDate(2026, 1, 6), QTime(9, 45), QTimeZone::utc());

struct WrittenDates {
    AppLanguage language;
    const char16_t* yearMonthDay;
    const char16_t* monthDay;
    const char16_t* yearMonth;
    const char16_t* weekdayYearMonthDay;
    const char16_t* shortTime;
};

// What ICU 72 writes, read over by a reader of each language: the language's own order of day,
// month and year, its month words and abbreviations, its punctuation (the Arabic comma after the
// weekday), its clock and its digits (Arabic-Indic in Arabic).
const WrittenDates written[] = {
    {AppLanguage::en, u"Jan 6, 2026", u"Jan 6", u"January 2026", u"Tuesday, January 6, 2026",
     u"9:45\u202FAM"},
    {AppLanguage::ja, u"2026年1月6日", u"1月6日", u"2026年1月", u"2026年1月6日火曜日", u"9:45"},
    {AppLanguage::simplified, u"2026年1月6日", u"1月6日", u"2026年1月", u"2026年1月6日星期二",
     u"09:45"},
    {AppLanguage::traditional, u"2026年1月6日", u"1月6日", u"2026年1月", u"2026年1月6日 星期二",
     u"上午9:45"},
    {AppLanguage::ar, u"٦ يناير ٢٠٢٦", u"٦ يناير", u"يناير ٢٠٢٦", u"الثلاثاء، ٦ يناير ٢٠٢٦",
     u"٩:٤٥ ص"},
    {AppLanguage::es, u"6 ene 2026", u"6 ene", u"enero de 2026", u"martes, 6 de enero de 2026",
     u"9:45"},
    {AppLanguage::de, u"6. Jan. 2026", u"6. Jan.", u"Januar 2026", u"Dienstag, 6. Januar 2026",
     u"09:45"},
    {AppLanguage::fr, u"6 janv. 2026", u"6 janv.", u"janvier 2026", u"mardi 6 janvier 2026",
     u"09:45"},
    {AppLanguage::id, u"6 Jan 2026", u"6 Jan", u"Januari 2026", u"Selasa, 6 Januari 2026",
     u"09.45"},
};

TEST(LocalizedDates, everyLanguageWritesDatesItsOwnWay)
{
    ASSERT_EQ(std::size(written), allAppLanguages().size() - 1); // every language but "system"
    const QTimeZone utc = QTimeZone::utc();
    for (const WrittenDates& w : written) {
        const QString locale = rawValue(w.language);
        SCOPED_TRACE(locale.toStdString());
        EXPECT_EQ(localizedDateText(morning, date_skeleton::yearMonthDay, utc, locale),
                  QString::fromUtf16(w.yearMonthDay));
        EXPECT_EQ(localizedDateText(morning, date_skeleton::monthDay, utc, locale),
                  QString::fromUtf16(w.monthDay));
        EXPECT_EQ(localizedDateText(morning, date_skeleton::yearMonth, utc, locale),
                  QString::fromUtf16(w.yearMonth));
        EXPECT_EQ(localizedDateText(morning, date_skeleton::weekdayYearMonthDay, utc, locale),
                  QString::fromUtf16(w.weekdayYearMonthDay));
    }
}

TEST(LocalizedDates, theShortTimeFollowsTheLanguagesClock)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    for (const WrittenDates& w : written) {
        store.setSelection(w.language);
        EXPECT_EQ(localizedShortTime(morning, QTimeZone::utc(), store),
                  QString::fromUtf16(w.shortTime))
            << rawValue(w.language).toStdString();
    }
}

// The two answers to "morning or evening?": languages that write a 12-hour clock show it with
// their word for the half of the day, where their language puts it; the others their 24-hour
// clock. Midnight and noon read as each language reads them.
TEST(LocalizedDates, theTimeOfDayOnTheClockTheLanguageWrites)
{
    const struct {
        AppLanguage language;
        const char16_t* morning;  // 9:00
        const char16_t* evening;  // 21:00
        const char16_t* midnight; // 0:05
        const char16_t* noon;     // 12:05
    } rows[] = {
        {AppLanguage::en, u"9:00\u202FAM", u"9:00\u202FPM", u"12:05\u202FAM", u"12:05\u202FPM"},
        {AppLanguage::ja, u"午前9:00", u"午後9:00", u"午前0:05", u"午後0:05"},
        {AppLanguage::simplified, u"上午9:00", u"下午9:00", u"上午12:05", u"下午12:05"},
        // Traditional Chinese names the part of the day as its short time does.
        {AppLanguage::traditional, u"上午9:00", u"晚上9:00", u"凌晨12:05", u"中午12:05"},
        {AppLanguage::ar, u"٩:٠٠ ص", u"٩:٠٠ م", u"١٢:٠٥ ص", u"١٢:٠٥ م"},
        {AppLanguage::es, u"9:00\u202Fa.\u00A0m.", u"9:00\u202Fp.\u00A0m.",
         u"12:05\u202Fa.\u00A0m.", u"12:05\u202Fp.\u00A0m."},
        {AppLanguage::de, u"09:00", u"21:00", u"00:05", u"12:05"},
        {AppLanguage::fr, u"09:00", u"21:00", u"00:05", u"12:05"},
        {AppLanguage::id, u"09.00", u"21.00", u"00.05", u"12.05"},
    };
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    for (const auto& row : rows) {
        store.setSelection(row.language);
        SCOPED_TRACE(rawValue(row.language).toStdString());
        EXPECT_EQ(localizedTimeOfDay(9, 0, store), QString::fromUtf16(row.morning));
        EXPECT_EQ(localizedTimeOfDay(21, 0, store), QString::fromUtf16(row.evening));
        EXPECT_EQ(localizedTimeOfDay(0, 5, store), QString::fromUtf16(row.midnight));
        EXPECT_EQ(localizedTimeOfDay(12, 5, store), QString::fromUtf16(row.noon));
    }
    // The region decides for its language.
    EXPECT_TRUE(writesTwelveHourClock("en-US"));
    EXPECT_FALSE(writesTwelveHourClock("de-AT"));
    EXPECT_FALSE(writesTwelveHourClock("pt-PT"));
    // The clock a time format writes by default follows the region too.
    EXPECT_FALSE(formatsTwentyFourHourTime("en-US"));
    EXPECT_TRUE(formatsTwentyFourHourTime("en-GB"));
    EXPECT_TRUE(formatsTwentyFourHourTime("ar-MA"));
    EXPECT_FALSE(formatsTwentyFourHourTime("ar-EG"));
}

// One moment reads alike wherever a screen shows its time: in a short label ("Tomorrow ·
// 晚上9:47" in a table row), in a full date beside it (the information panel's reminder), in the
// date and time styles and in the answers to "morning or evening?".
TEST(LocalizedDates, oneMomentsTimeReadsAlikeInEveryForm)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    const QTimeZone utc = QTimeZone::utc();
    for (const QTime time : {QTime(21, 47), QTime(9, 5), QTime(12, 30), QTime(0, 15)}) {
        const QDateTime moment(QDate(2026, 1, 6), time, utc);
        for (const WrittenDates& w : written) {
            store.setSelection(w.language);
            const QString shown = localizedShortTime(moment, utc, store);
            SCOPED_TRACE(rawValue(w.language).toStdString() + " " + shown.toStdString());
            EXPECT_TRUE(localizedDateText(moment, QStringLiteral("EEEMMMdyyyyjm"), utc, store)
                            .contains(shown));
            EXPECT_TRUE(
                localizedDateText(moment, QStringLiteral("yMMMdjm"), utc, store).contains(shown));
            EXPECT_TRUE(
                localizedStyleText(moment, DateStyle::complete, TimeStyle::shortened, utc, store)
                    .contains(shown));
            if (!formatsTwentyFourHourTime(store.localeIdentifier())) {
                EXPECT_EQ(localizedTimeOfDay(time.hour(), time.minute(), store), shown);
            }
        }
    }
}

TEST(LocalizedDates, theHourAndMinuteAreSeparatedAsTheLanguageWrites)
{
    for (const auto& [identifier, separator] :
         {std::pair{"en-US", ":"}, {"de-DE", ":"}, {"ja-JP", ":"}, {"ar-EG", ":"}, {"id-ID", "."}})
        EXPECT_EQ(timeSeparator(QString::fromLatin1(identifier)), QString::fromLatin1(separator))
            << identifier;
}

TEST(LocalizedDates, theDayAndTimeAreThoseOfTheGivenZone)
{
    // 20:00 UTC on the 6th is already the 7th in Tokyo, and still the 6th in New York.
    const QDateTime evening(QDate(2026, 1, 6), QTime(20, 0), QTimeZone::utc());
    const QTimeZone tokyo("Asia/Tokyo");
    const QTimeZone newYork("America/New_York");
    ASSERT_TRUE(tokyo.isValid() && newYork.isValid());
    EXPECT_EQ(localizedDateText(evening, date_skeleton::monthDay, tokyo, QStringLiteral("en")),
              QStringLiteral("Jan 7"));
    EXPECT_EQ(localizedDateText(evening, date_skeleton::monthDay, newYork, QStringLiteral("en")),
              QStringLiteral("Jan 6"));
    // Summer time: New York is four hours behind in July.
    const QDateTime july(QDate(2026, 7, 1), QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(localizedDateText(july, QStringLiteral("Hm"), newYork, QStringLiteral("de")),
              QStringLiteral("08:00"));
    EXPECT_TRUE(localizedDateText(QDateTime(), date_skeleton::monthDay, tokyo, QStringLiteral("en"))
                    .isEmpty());
}

// Every date a person reads goes through the language's locale. A fixed pattern ("MMM d, yyyy")
// puts English order into every language, and Qt's own locale formats ("QLocale::LongFormat")
// bypass the language's ICU forms: neither may appear where shown text is made. Stored formats
// (the model, storage and integration files) are not shown and are not scanned.
TEST(LocalizedDates, noShownDateIsWrittenWithAFixedPattern)
{
    const QString root = QStringLiteral(PINWELL_SOURCE_DIR);
    const QStringList shown = {"Eavesly",          "Pinwell/ui-kit",      "Pinwell/languages",
                               "Pinwell/services", "Pinwell/notch-model", "Pinwell/app",
                               "Pinwell/notch",    "Pinwell/composer",    "Pinwell/dashboard",
                               "Pinwell/details",  "Pinwell/settings",    "Pinwell/onboarding"};
    const QRegularExpression call(QStringLiteral(R"re(toString\(([^;]*))re"));
    const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    const QRegularExpression pattern(QStringLiteral(
        R"re((?:^|[^A-Za-z])(?:d{1,4}|M{1,4}|y{2,4}|[Hh]{1,2}|mm|ss|ap|AP)(?:[^A-Za-z]|$))re"));
    const QRegularExpression qtFormat(
        QStringLiteral(R"re(QLocale::(?:Short|Long|Narrow)Format)re"));
    int scanned = 0;
    for (const QString& folder : shown) {
        QDirIterator files(root + QLatin1Char('/') + folder, {"*.cpp", "*.h"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++scanned;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (qsizetype n = 0; n < lines.size(); ++n) {
                const QString where = path.mid(root.size() + 1) + QLatin1Char(':') +
                                      QString::number(n + 1) + QStringLiteral(": ") +
                                      lines[n].trimmed();
                for (auto calls = call.globalMatch(lines[n]); calls.hasNext();) {
                    const QString arguments = calls.next().captured(1);
                    EXPECT_FALSE(qtFormat.match(arguments).hasMatch()) << where.toStdString();
                    for (auto texts = literal.globalMatch(arguments); texts.hasNext();)
                        EXPECT_FALSE(pattern.match(texts.next().captured(1)).hasMatch())
                            << where.toStdString();
                }
            }
        }
    }
    EXPECT_GT(scanned, 100); // the folders were found
}

} // namespace
