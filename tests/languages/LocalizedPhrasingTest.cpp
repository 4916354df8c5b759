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

TEST_F(LocalizedPhrasing, CountsWithoutARowTakeTheEnglishForms)
{
    const struct {
        AppLanguage language;
        qint64 n;
        const char* expected;
    } rows[] = {
        {AppLanguage::en, 1, "1 cue"},        {AppLanguage::en, 0, "0 cues"},
        {AppLanguage::en, 2, "2 cues"},       {AppLanguage::ja, 1, "付箋1枚"},
        {AppLanguage::ja, 5, "付箋5枚"},      {AppLanguage::id, 1, "1 penanda"},
        {AppLanguage::id, 5, "5 penanda"},    {AppLanguage::de, 1, "1 cue"},
        {AppLanguage::de, 1234, "1234 cues"},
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

// Each language's count messages in the built-in catalogs, over the plural categories of every
// language (zero, one, two, few, many and other in Arabic; 0 and 1 are "one" in French).
TEST(CountMessages, TakeTheFormsOfEachLanguagesCategories)
{
    const auto defaults = pinwell::platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    const QString cues = "{0} cues";
    const QString all = "Delete all {0} cues?";
    const QString recent = "Delete {0} cues from the last 15 minutes?";
    const struct {
        AppLanguage language;
        const QString& key;
        QStringList shown; // for 0, 1, 2, 3, 11, 100 and 101
    } rows[] = {
        {AppLanguage::en,
         cues,
         {"0 cues", "1 cue", "2 cues", "3 cues", "11 cues", "100 cues", "101 cues"}},
        {AppLanguage::en,
         all,
         {"Delete all 0 cues?", "Delete the only cue?", "Delete all 2 cues?", "Delete all 3 cues?",
          "Delete all 11 cues?", "Delete all 100 cues?", "Delete all 101 cues?"}},
        {AppLanguage::de,
         cues,
         {"0 Hinweise", "1 Hinweis", "2 Hinweise", "3 Hinweise", "11 Hinweise", "100 Hinweise",
          "101 Hinweise"}},
        {AppLanguage::fr,
         cues,
         {"0 repère", "1 repère", "2 repères", "3 repères", "11 repères", "100 repères",
          "101 repères"}},
        {AppLanguage::es,
         recent,
         {"¿Eliminar 0 avisos de los últimos 15 minutos?",
          "¿Eliminar 1 aviso de los últimos 15 minutos?",
          "¿Eliminar 2 avisos de los últimos 15 minutos?",
          "¿Eliminar 3 avisos de los últimos 15 minutos?",
          "¿Eliminar 11 avisos de los últimos 15 minutos?",
          "¿Eliminar 100 avisos de los últimos 15 minutos?",
          "¿Eliminar 101 avisos de los últimos 15 minutos?"}},
        {AppLanguage::ja,
         all,
         {"0枚の付箋をすべて削除しますか？", "唯一の付箋を削除しますか？",
          "2枚の付箋をすべて削除しますか？", "3枚の付箋をすべて削除しますか？",
          "11枚の付箋をすべて削除しますか？", "100枚の付箋をすべて削除しますか？",
          "101枚の付箋をすべて削除しますか？"}},
        {AppLanguage::simplified,
         cues,
         {"0 张便条", "1 张便条", "2 张便条", "3 张便条", "11 张便条", "100 张便条", "101 张便条"}},
        {AppLanguage::id,
         cues,
         {"0 penanda", "1 penanda", "2 penanda", "3 penanda", "11 penanda", "100 penanda",
          "101 penanda"}},
        {AppLanguage::ar,
         cues,
         {"لا توجد مذكّرات", "مذكّرة واحدة", "مذكّرتان", "٣ مذكّرات", "١١ مذكّرةً", "١٠٠ مذكّرة",
          "١٠١ مذكّرة"}},
        {AppLanguage::ar,
         recent,
         {"لا توجد مذكّرات تُركت في آخر ١٥ دقيقة.", "هل تريد حذف المذكّرة التي تُركت في آخر ١٥ دقيقة؟",
          "هل تريد حذف المذكّرتين اللتين تُركتا في آخر ١٥ دقيقة؟",
          "هل تريد حذف ٣ مذكّرات تُركت في آخر ١٥ دقيقة؟",
          "هل تريد حذف ١١ مذكّرةً تُركت في آخر ١٥ دقيقة؟",
          "هل تريد حذف ١٠٠ مذكّرة تُركت في آخر ١٥ دقيقة؟",
          "هل تريد حذف ١٠١ مذكّرة تُركت في آخر ١٥ دقيقة؟"}},
    };
    const qint64 numbers[] = {0, 1, 2, 3, 11, 100, 101};
    for (const auto& row : rows) {
        store.setSelection(row.language);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(pinwell::localizedCount(numbers[i], row.key, store), row.shown[i])
                << pinwell::rawValue(row.language).toStdString() << " " << numbers[i] << " "
                << row.key.toStdString();
    }
}

// A number shown with fraction digits takes the form of the number as shown: "1.00 seconds" in
// English, a fraction below two is singular in French, any fraction is "other" in Arabic.
TEST(CountMessages, ShownFractionDigitsChooseTheForm)
{
    const auto defaults = pinwell::platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    const struct {
        AppLanguage language;
        double seconds;
        const char* shown;
    } rows[] = {
        {AppLanguage::en, 1, "1.00 seconds"},   {AppLanguage::en, 0.5, "0.50 seconds"},
        {AppLanguage::fr, 0.5, "0,50 seconde"}, {AppLanguage::fr, 2, "2,00 secondes"},
        {AppLanguage::de, 1, "1,00 Sekunden"},  {AppLanguage::ar, 0.5, "٠٫٥٠ ثانية"},
        {AppLanguage::ar, 0, "٠٫٠٠ ثانية"},
    };
    for (const auto& row : rows) {
        store.setSelection(row.language);
        EXPECT_EQ(
            pinwell::localizedCount(pinwell::CountNumber{row.seconds, 2}, "{0} seconds", store),
            QString::fromUtf8(row.shown))
            << pinwell::rawValue(row.language).toStdString() << " " << row.seconds;
    }
}

// A text the program fills in English before it is looked up ("5 minutes") finds its count
// message through the template and takes the form its number needs; the count message looked up
// without a number shows its form for other numbers, never the message syntax.
TEST(CountMessages, LookupsOfFilledTextsAndBareKeys)
{
    const auto defaults = pinwell::platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    store.setSelection(AppLanguage::ar);
    EXPECT_EQ(store.lookup("3 minutes"), "٣ دقائق");
    EXPECT_EQ(store.lookup("10 minutes"), "١٠ دقائق");
    EXPECT_EQ(store.lookup("1 minute"), "دقيقة واحدة");
    EXPECT_EQ(store.lookup("You left 12 things here."), "تركت ١٢ شيئًا هنا.");
    EXPECT_EQ(store.lookup("{0} minutes"), "{0} دقيقة");
    store.setSelection(AppLanguage::de);
    EXPECT_EQ(store.lookup("You left 2 things here."), "Du hast hier 2 Dinge hinterlassen.");
    EXPECT_EQ(store.lookup("Delete {0} Done cues?"), "{0} erledigte Hinweise löschen?");
}

TEST(CountMessages, PercentagesAsTheLanguageWritesThem)
{
    const auto defaults = pinwell::platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    const struct {
        AppLanguage language;
        const char* shown;
    } rows[] = {
        {AppLanguage::en, "100%"},       {AppLanguage::de, "100\u00a0%"},
        {AppLanguage::fr, "100\u00a0%"}, {AppLanguage::ar, "١٠٠٪\u061c"},
        {AppLanguage::ja, "100%"},
    };
    for (const auto& row : rows) {
        store.setSelection(row.language);
        EXPECT_EQ(pinwell::localizedPercent(100, store), QString::fromUtf8(row.shown))
            << pinwell::rawValue(row.language).toStdString();
    }
}

} // namespace
