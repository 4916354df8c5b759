#include "Pinwell/languages/LocaleTextForm.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

using pinwell::AppLanguage;
using pinwell::LanguageStore;
using pinwell::LocaleTextForm;
using pinwell::SystemLanguagePreferences;

namespace {

const QString lri(QChar(0x2066));
const QString pdi(QChar(0x2069));

QString isolated(const QString& keys)
{
    return lri + keys + pdi;
}

TEST(LocaleTextForm, ArabicWritesArabicIndicDigitsRightToLeft)
{
    const LocaleTextForm arabic = LocaleTextForm::of("ar");
    EXPECT_EQ(arabic.digits, QString::fromUtf8("٠١٢٣٤٥٦٧٨٩"));
    EXPECT_TRUE(arabic.rightToLeft);
    // Where the region counts in 0 to 9, Arabic text does too.
    EXPECT_EQ(LocaleTextForm::of("ar-MA").digits, QString());
    for (const char* code : {"en", "de", "ja", "zh-Hans", "fr", "id", "es", "zh-Hant"}) {
        EXPECT_EQ(LocaleTextForm::of(code).digits, QString()) << code;
        EXPECT_FALSE(LocaleTextForm::of(code).rightToLeft) << code;
    }
}

TEST(LocaleTextForm, TranslationsTakeTheLocaleDigitsAndKeepTheirPlaceholders)
{
    const LocaleTextForm arabic = LocaleTextForm::of("ar");
    EXPECT_EQ(arabic.applied(QString::fromUtf8("مسح آخر 15 دقيقة…")),
              QString::fromUtf8("مسح آخر ١٥ دقيقة…"));
    EXPECT_EQ(arabic.applied(QString::fromUtf8("الخطوة {0} من {1}")),
              QString::fromUtf8("الخطوة {0} من {1}"));
    EXPECT_EQ(arabic.number("2026"), QString::fromUtf8("٢٠٢٦"));
    EXPECT_EQ(arabic.number("Route 66"), "Route 66") << "a name is not a number";
    EXPECT_EQ(LocaleTextForm{}.applied("Clear last 15 minutes"), "Clear last 15 minutes");
}

TEST(LocaleTextForm, KeyCombinationsStandIsolatedInRightToLeftText)
{
    const LocaleTextForm arabic = LocaleTextForm::of("ar");
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {"Settings uses Ctrl+,.", "Settings uses " + isolated("Ctrl+,") + "."},
        {"press Shift+Super+K now", "press " + isolated("Shift+Super+K") + " now"},
        {"(Ctrl+Z)", "(" + isolated("Ctrl+Z") + ")"},
        {"Enter adds a step · Ctrl+Enter saves",
         "Enter adds a step · " + isolated("Ctrl+Enter") + " saves"},
        {"use ↑/↓, Ctrl+K, Ctrl+L.",
         "use ↑/↓, " + isolated("Ctrl+K") + ", " + isolated("Ctrl+L") + "."},
        {"Hold Ctrl and scroll", "Hold Ctrl and scroll"},
        {"a + b", "a + b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arabic.isolatingKeyCombinations(c.text), c.shown) << c.text.toStdString();
    const QString once = arabic.isolatingKeyCombinations("Ctrl+,");
    EXPECT_EQ(arabic.isolatingKeyCombinations(once), once) << "isolated once only";
    EXPECT_EQ(LocaleTextForm{}.isolatingKeyCombinations("Ctrl+,"), "Ctrl+,");
}

TEST(LocaleTextForm, PathsAndAddressesStandIsolatedOnlyInRightToLeftText)
{
    EXPECT_EQ(LocaleTextForm::of("ar").leftToRightRun("/pricing"), isolated("/pricing"));
    EXPECT_EQ(LocaleTextForm::of("ar").leftToRightRun(""), "");
    EXPECT_EQ(LocaleTextForm::of("de").leftToRightRun("/pricing"), "/pricing");
}

class ShownInArabic : public ::testing::Test {
protected:
    std::unique_ptr<pinwell::platform::UserDefaults> defaults =
        pinwell::platform::UserDefaults::inMemory();
    LanguageStore store{*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US")};
};

// The catalogs write 0 to 9 and plain key combinations; what a person reads in Arabic has the
// locale's digits and combinations that keep their order.
TEST_F(ShownInArabic, CatalogLinesFollowTheLocale)
{
    store.setSelection(AppLanguage::ar);
    EXPECT_EQ(store.lookup("Clear last 15 minutes…"), QString::fromUtf8("مسح آخر ١٥ دقيقة…"));
    EXPECT_TRUE(store
                    .lookup("Click a shortcut and press a new combination. Escape cancels; Delete "
                            "clears it. Settings uses Ctrl+,.")
                    .contains(isolated("Ctrl+,")));
    // A combination filled into a template is isolated as well.
    EXPECT_TRUE(store
                    .lookup("Search cues: Shift+Super+, is unavailable or reserved by another "
                            "app. Choose another shortcut.")
                    .contains(isolated("Shift+Super+,")));
    // A number the template pass finds in a filled English text is written in the locale too.
    // and a count message gives it the words that agree with it.
    EXPECT_EQ(store.lookup("5 minutes"), QString::fromUtf8("٥ دقائق"));
    // Text that is no key, such as a name, is shown as it is.
    EXPECT_EQ(store.lookup("Route 66"), "Route 66");

    store.setSelection(AppLanguage::de);
    EXPECT_EQ(store.lookup("Clear last 15 minutes…"),
              QString::fromUtf8("Letzte 15 Minuten entfernen…"));
}

} // namespace
