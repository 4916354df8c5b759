/*
 * Checks the wording of a cue's age in several languages. Each test builds a language store over
 * in-memory defaults, selects a language in it and passes cueDateText a cue saved a given number
 * of seconds before a fixed moment. That moment, 10:00 UTC on 4 March 2026, is handed in as an
 * argument, so the expected words do not depend on when the tests run. The selection stays in the
 * store from one row to the next, so it has to be set before each text is asked for.
 */
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

Continuation savedAt(const QDateTime& date)
{
    Continuation cue;
    cue.createdAt = date;
    return cue;
}

// A cue saved within the last minute reads "now" in every language, never "0 seconds ago".
TEST(RelativeDate, UnderAMinuteReadsNow)
{
    // Declared before the store, which is built on it, and so destroyed after it.
    const auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);
    const struct {
        AppLanguage language;
        const char* shown;
    } rows[] = {
        {AppLanguage::en, "now"},      {AppLanguage::ar, "الآن"},  {AppLanguage::de, "jetzt"},
        {AppLanguage::ja, "今"},       {AppLanguage::es, "ahora"}, {AppLanguage::fr, "maintenant"},
        {AppLanguage::id, "sekarang"},
    };
    for (const auto& row : rows) {
        store.setSelection(row.language);
        // 59 is the last second that still reads as "now"; the check after the loop takes the next
        // one, 60, which must read as a minute.
        for (const int seconds : {0, 1, 59})
            EXPECT_EQ(cueDateText(savedAt(now.addSecs(-seconds)), std::nullopt, now,
                                  QTimeZone::utc(), store),
                      QString::fromUtf8(row.shown))
                << rawValue(row.language).toStdString() << " " << seconds;
    }
    // The loop leaves Indonesian selected, so English has to be chosen again.
    store.setSelection(AppLanguage::en);
    EXPECT_EQ(cueDateText(savedAt(now.addSecs(-60)), std::nullopt, now, QTimeZone::utc(), store),
              "1 min. ago");
}

// How long ago reads in each language's own units: abbreviated, except where an abbreviation
// reads as another unit (Indonesian "3 h lalu" reads as three hours, not three days).
TEST(RelativeDate, EachUnitReadsAsItself)
{
    const auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);
    // The ages are whole units. For instance, 3 * 86400 seconds back from the fixed moment is
    // 10:00 on 1 March, and 2 * 7 * 86400 is 10:00 on 18 February, which must read as two weeks
    // and not as fourteen days.
    const struct {
        AppLanguage language;
        qint64 secondsAgo;
        const char* shown;
    } rows[] = {
        {AppLanguage::en, 3 * 60, "3 min. ago"},
        {AppLanguage::en, 2 * 3600, "2 hr. ago"},
        {AppLanguage::en, 3 * 86400, "3 days ago"},
        {AppLanguage::de, 2 * 3600, "vor 2 Std."},
        {AppLanguage::id, 3 * 60, "3 menit yang lalu"},
        {AppLanguage::id, 2 * 3600, "2 jam yang lalu"},
        {AppLanguage::id, 3 * 86400, "3 hari yang lalu"},
        {AppLanguage::id, 2 * 7 * 86400, "2 minggu yang lalu"},
    };
    for (const auto& row : rows) {
        store.setSelection(row.language);
        EXPECT_EQ(cueDateText(savedAt(now.addSecs(-row.secondsAgo)), std::nullopt, now,
                              QTimeZone::utc(), store),
                  QString::fromUtf8(row.shown))
            << rawValue(row.language).toStdString() << " " << row.secondsAgo;
    }
}

} // namespace
