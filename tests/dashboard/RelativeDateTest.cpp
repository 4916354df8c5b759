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
        for (const int seconds : {0, 1, 59})
            EXPECT_EQ(cueDateText(savedAt(now.addSecs(-seconds)), std::nullopt, now, store),
                      QString::fromUtf8(row.shown))
                << rawValue(row.language).toStdString() << " " << seconds;
    }
    store.setSelection(AppLanguage::en);
    EXPECT_EQ(cueDateText(savedAt(now.addSecs(-60)), std::nullopt, now, store), "1 min. ago");
}

} // namespace
