#include "Pinwell/languages/LocalizedPhrasing.h"
#include "CatalogFixture.h"
#include "Platform/UserDefaults.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using pinwell::AppLanguage;
using pinwell::LanguageStore;
using pinwell::SystemLanguagePreferences;

namespace {

class LocalizedPhrasing : public ::testing::Test {
protected:
    LanguageStore& storeFor(AppLanguage language)
    {
        store.setSelection(language);
        return store;
    }

    std::unique_ptr<pinwell::platform::UserDefaults> defaults =
        pinwell::platform::UserDefaults::inMemory();
    LanguageStore store{*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"),
                        &pinwell::test::fixtureCatalogTables()};
};

// Sets TZ for the life of the object, so that dates are shown in a known zone.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray& zone)
        : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
    }

private:
    QByteArray m_old;
    bool m_had;
};

TEST_F(LocalizedPhrasing, ArabicCueCountsTakeTheirPluralForms)
{
    const struct {
        qint64 n;
        const char* expected;
    } rows[] = {
        {0, "لا توجد مذكّرات"}, {1, "مذكّرة واحدة"},   {2, "مذكّرتان"},      {3, "٣ مذكّرات"},
        {10, "١٠ مذكّرات"},     {103, "١٠٣ مذكّرات"},  {110, "١١٠ مذكّرات"}, {11, "١١ مذكّرةً"},
        {99, "٩٩ مذكّرةً"},      {100, "١٠٠ مذكّرة"},   {101, "١٠١ مذكّرة"},  {102, "١٠٢ مذكّرة"},
        {200, "٢٠٠ مذكّرة"},    {1234, "١٢٣٤ مذكّرةً"},
    };
    LanguageStore& arabic = storeFor(AppLanguage::ar);
    for (const auto& row : rows)
        EXPECT_EQ(pinwell::localizedCueCount(row.n, arabic), QString::fromUtf8(row.expected))
            << row.n;
}

TEST_F(LocalizedPhrasing, OtherLanguagesLookUpTheCountPhrases)
{
    const struct {
        AppLanguage language;
        qint64 n;
        const char* expected;
    } rows[] = {
        {AppLanguage::ja, 1, "付箋1枚"},   {AppLanguage::ja, 5, "付箋5枚"},
        {AppLanguage::en, 1, "1 cue"},     {AppLanguage::en, 0, "0 cues"},
        {AppLanguage::en, 2, "2 cues"},    {AppLanguage::id, 1, "1 penanda"},
        {AppLanguage::id, 5, "5 penanda"}, {AppLanguage::de, 1234, "1234 cues"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(pinwell::localizedCueCount(row.n, storeFor(row.language)),
                  QString::fromUtf8(row.expected))
            << pinwell::rawValue(row.language).toStdString() << " " << row.n;
}

TEST_F(LocalizedPhrasing, DigitsFollowTheLanguageWithoutGrouping)
{
    for (AppLanguage language : pinwell::allAppLanguages()) {
        const QString expected = language == AppLanguage::ar ? "١٢٣٤" : "1234";
        EXPECT_EQ(pinwell::localizedDigits(1234, 1, storeFor(language)), expected)
            << pinwell::rawValue(language).toStdString();
    }
    EXPECT_EQ(pinwell::localizedDigits(5, 2, storeFor(AppLanguage::de)), "05");
    EXPECT_EQ(pinwell::localizedDigits(5, 2, storeFor(AppLanguage::ar)), "٠٥");
    EXPECT_EQ(pinwell::localizedDigits(-42, 1, storeFor(AppLanguage::fr)), "-42");
}

TEST_F(LocalizedPhrasing, DatesInTheLanguageAndTheCurrentTimeZone)
{
    const ScopedTimeZone zone("Asia/Tokyo");
    const QDateTime lateEvening(QDate(2026, 3, 5), QTime(23, 30), Qt::UTC);
    using pinwell::DateStyle;
    using pinwell::TimeStyle;
    EXPECT_EQ(pinwell::localizedText(lateEvening, DateStyle::complete, TimeStyle::omitted,
                                     storeFor(AppLanguage::de)),
              "Freitag, 6. März 2026");
    EXPECT_EQ(pinwell::localizedText(lateEvening, DateStyle::numeric, TimeStyle::shortened,
                                     storeFor(AppLanguage::ja)),
              "2026/03/06 8:30");
    const QString arabic = pinwell::localizedText(lateEvening, DateStyle::abbreviated,
                                                  TimeStyle::omitted, storeFor(AppLanguage::ar));
    EXPECT_TRUE(arabic.contains("٢٠٢٦")) << arabic.toStdString();
    EXPECT_FALSE(arabic.contains("2026")) << arabic.toStdString();
}

TEST_F(LocalizedPhrasing, LocaleOfTheChosenOrFollowedLanguage)
{
    auto localeFor = [this](AppLanguage selection, const QStringList& preferred,
                            const QString& current) {
        LanguageStore other(*defaults, SystemLanguagePreferences::fixed(preferred, current),
                            &pinwell::test::fixtureCatalogTables());
        other.setSelection(selection);
        return other.localeIdentifier();
    };
    using L = AppLanguage;
    EXPECT_EQ(localeFor(L::simplified, {"de-AT"}, "de-AT"), "zh-Hans");
    EXPECT_EQ(localeFor(L::fr, {"fr-CA"}, "fr-CA"), "fr");
    // German is followed, but the current locale speaks English: the preferred German identifier.
    EXPECT_EQ(localeFor(L::system, {"de-AT", "en"}, "en-GB"), "de-AT");
    // The current locale speaks the followed language: it is used with its region.
    EXPECT_EQ(localeFor(L::system, {"de-AT", "en"}, "de-CH"), "de-CH");
    EXPECT_EQ(localeFor(L::system, {"pt-BR"}, "C"), "en");
    EXPECT_EQ(localeFor(L::system, {"pt-BR", "zh-HK"}, "C"), "zh-HK");
}

TEST_F(LocalizedPhrasing, OnlyArabicRunsRightToLeft)
{
    for (AppLanguage language : pinwell::allAppLanguages()) {
        if (language == AppLanguage::system)
            continue;
        EXPECT_EQ(storeFor(language).isRightToLeft(), language == AppLanguage::ar)
            << pinwell::rawValue(language).toStdString();
    }
    LanguageStore following(*defaults, SystemLanguagePreferences::fixed({"ar-EG"}, "C"),
                            &pinwell::test::fixtureCatalogTables());
    EXPECT_TRUE(following.isRightToLeft());
}

TEST(FilledTemplate, FillsEachPlaceholderOnceWithValuesAsGiven)
{
    using pinwell::filledTemplate;
    EXPECT_EQ(filledTemplate("Pinwell could not open {0}. {1}", {"a {1} b.txt", "Gone."}),
              "Pinwell could not open a {1} b.txt. Gone.");
    EXPECT_EQ(filledTemplate("{1} before {0}", {"zero", "one"}), "one before zero");
    EXPECT_EQ(filledTemplate("{0} and {2}", {"kept"}), "kept and {2}") << "a missing value";
}

// Counts of cues in the built-in catalogs: Arabic puts the whole count, number and word, where
// the template counts cues, so the word agrees with the number; other languages put the number.
TEST(CueCountPhrase, ArabicCountsTheCueWithItsWordOthersWithTheNumber)
{
    const auto defaults = pinwell::platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    const QString one = "Delete {0} Done cue?";
    const QString other = "Delete {0} Done cues?";
    const struct {
        AppLanguage language;
        qint64 count;
        const char* shown;
    } rows[] = {
        {AppLanguage::en, 1, "Delete 1 Done cue?"},
        {AppLanguage::en, 3, "Delete 3 Done cues?"},
        {AppLanguage::de, 1, "1 erledigten Hinweis löschen?"},
        {AppLanguage::es, 2, "¿Eliminar 2 avisos completados?"},
        {AppLanguage::ar, 1, "هل تريد حذف مذكّرة واحدة مكتملة؟"},
        {AppLanguage::ar, 2, "هل تريد حذف المذكّرات المكتملة (مذكّرتان)؟"},
        {AppLanguage::ar, 5, "هل تريد حذف المذكّرات المكتملة (٥ مذكّرات)؟"},
        {AppLanguage::ar, 11, "هل تريد حذف المذكّرات المكتملة (١١ مذكّرةً)؟"},
    };
    for (const auto& row : rows) {
        store.setSelection(row.language);
        EXPECT_EQ(pinwell::localizedCueCountPhrase(row.count, one, other, store),
                  QString::fromUtf8(row.shown))
            << pinwell::rawValue(row.language).toStdString() << " " << row.count;
    }
}

} // namespace
