// The dates the dashboard's cards and rows show.
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace pinwell {
namespace {

// A deleted cue's date is written as the chosen language writes dates, on the day it was
// deleted where the person is, inside the language's own sentence ("am", "le", "に削除").
TEST(DashboardTexts, aDeletionDateIsWrittenInTheLanguagesOwnForm)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    const QDateTime deleted(QDate(2026, 3, 2), QTime(20, 30), QTimeZone::utc());
    const QDateTime now = deleted.addDays(3);
    const QTimeZone tokyo("Asia/Tokyo"); // already 3 March there
    const struct {
        AppLanguage language;
        QTimeZone zone;
        const char16_t* date;
    } cases[] = {
        {AppLanguage::en, QTimeZone::utc(), u"Deleted Mar 2, 2026"},
        {AppLanguage::en, tokyo, u"Deleted Mar 3, 2026"},
        {AppLanguage::de, QTimeZone::utc(), u"Gelöscht am 2. März 2026"},
        {AppLanguage::ja, QTimeZone::utc(), u"2026年3月2日に削除"},
        {AppLanguage::ar, QTimeZone::utc(), u"حُذفت في ٢ مارس ٢٠٢٦"},
        {AppLanguage::fr, QTimeZone::utc(), u"Supprimé le 2 mars 2026"},
    };
    for (const auto& c : cases) {
        store.setSelection(c.language);
        const QString text = cueDateText(Continuation(), deleted, now, c.zone, store);
        EXPECT_EQ(text, QString::fromUtf16(c.date))
            << rawValue(c.language).toStdString() << " " << c.zone.id().toStdString();
    }
}

} // namespace
} // namespace pinwell
