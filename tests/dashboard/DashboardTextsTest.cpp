// The dates the dashboard's cards and rows show.
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/TextDirection.h"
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

// A compact row's second line runs in the interface's direction: the place's name, whatever its
// script, stands isolated inside it, so in Arabic "Text Editor" comes first at the right and the
// reminder follows it, and an Arabic name keeps an English line left to right.
TEST(DashboardTexts, aRowsSubtitleRunsInTheInterfacesDirectionWithThePlaceIsolated)
{
    const QString arabicReminder = QStringLiteral("غدًا · ٩:٤٧ م");
    const QString arabicName = QStringLiteral("المحرر");
    const struct {
        QString place;
        QString reminder;
        std::optional<Qt::LayoutDirection> direction;
    } cases[] = {
        {"Text Editor", arabicReminder, Qt::RightToLeft},
        {"Text Editor — Invoice.odt", arabicReminder, Qt::RightToLeft},
        {arabicName, "Tomorrow · 9:47 PM", Qt::LeftToRight},
        {"Text Editor", "", std::nullopt}, // the place alone follows the interface
    };
    for (const auto& c : cases) {
        const QString line = rowSubtitleText(c.place, c.reminder);
        EXPECT_EQ(ownTextDirection(line), c.direction) << line.toStdString();
        EXPECT_TRUE(line.startsWith(QChar(0x2068) + c.place + QChar(0x2069))) << line.toStdString();
        if (!c.reminder.isEmpty()) {
            EXPECT_TRUE(line.endsWith(QStringLiteral(" \u00B7 ") + c.reminder));
        }
    }
}

} // namespace
} // namespace pinwell
