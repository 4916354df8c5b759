// Key combinations are named the way the chosen language names them, in one place: German reads
// "Strg" where English reads "Ctrl", and the logo key is Super in every language.
#include "Pinwell/ui-kit/ShortcutText.h"
#include "Pinwell/languages/LanguageCatalogTables.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/CueShortcut.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace pinwell {
namespace {

TEST(ShortcutText, eachLanguageNamesTheKeysInItsOwnWords)
{
    struct Case {
        AppLanguage language;
        const char* paletteKey;  // Ctrl+K
        const char* composerKey; // Shift+Super+K
        const char* escape;      // Escape
    };
    // The toolkit's own names of the keys in each language; Indonesian has none of its own.
    const Case cases[] = {
        {AppLanguage::en, "Ctrl+K", "Shift+Super+K", "Esc"},
        {AppLanguage::de, "Strg+K", "Umschalt+Super+K", "Esc"},
        {AppLanguage::fr, "Ctrl+K", "Maj+Super+K", "Échap"},
        {AppLanguage::es, "Control+K", "Mayúsculas+Super+K", "Escape"},
        {AppLanguage::ja, "Ctrl+K", "Shift+Super+K", "Esc"},
        {AppLanguage::simplified, "Ctrl+K", "Shift+Super+K", "Esc"},
        {AppLanguage::traditional, "Ctrl+K", "Shift+Super+K", "Esc"},
        {AppLanguage::ar, "Ctrl+K", "Shift+Super+K", "Esc"},
        {AppLanguage::id, "Ctrl+K", "Shift+Super+K", "Esc"},
    };
    for (const Case& c : cases) {
        const std::string name = rawValue(c.language).toStdString();
        EXPECT_EQ(shortcutText(QKeySequence(Qt::CTRL | Qt::Key_K), c.language),
                  QString::fromUtf8(c.paletteKey))
            << name;
        EXPECT_EQ(shortcutText(QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_K), c.language),
                  QString::fromUtf8(c.composerKey))
            << name;
        EXPECT_EQ(shortcutText(QKeySequence(Qt::Key_Escape), c.language),
                  QString::fromUtf8(c.escape))
            << name;
    }
}

TEST(ShortcutText, followsTheChosenLanguageOfTheStore)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    store.setSelection(AppLanguage::en);
    EXPECT_EQ(shortcutText(QKeySequence(Qt::CTRL | Qt::Key_K), store), QStringLiteral("Ctrl+K"));
    EXPECT_EQ(modifierText(Qt::ControlModifier, store), QStringLiteral("Ctrl"));
    store.setSelection(AppLanguage::de);
    EXPECT_EQ(shortcutText(QKeySequence(Qt::CTRL | Qt::Key_K), store), QStringLiteral("Strg+K"));
    EXPECT_EQ(modifierText(Qt::ControlModifier, store), QStringLiteral("Strg"));
    // The German catalog writes the palette's key the same way.
    EXPECT_TRUE(store.lookup(QStringLiteral("Ctrl+K, in Dashboard"))
                    .startsWith(shortcutText(QKeySequence(Qt::CTRL | Qt::Key_K), store)));
}

TEST(ShortcutText, aPlusKeyAndASecondChordAreNamedWhole)
{
    EXPECT_EQ(shortcutText(QKeySequence(Qt::CTRL | Qt::Key_Plus), AppLanguage::en),
              QStringLiteral("Ctrl++"));
    EXPECT_EQ(
        shortcutText(QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_C), AppLanguage::de),
        QStringLiteral("Strg+K, Strg+C"));
}

// A shortcut the person chose reads like every other key combination in the language.
TEST(ShortcutText, aChosenShortcutIsNamedLikeTheOthers)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    const CueShortcut capture = CueShortcut::defaultShortcuts().value(QStringLiteral("capture"));
    const CueShortcut withControl{capture.keyCode, capture.key,
                                  CueShortcut::control | CueShortcut::alt};
    const struct {
        AppLanguage language;
        const char* capture;
        const char* withControl;
    } cases[] = {
        {AppLanguage::en, "Shift+Super+K", "Ctrl+Alt+K"},
        {AppLanguage::de, "Umschalt+Super+K", "Strg+Alt+K"},
        {AppLanguage::es, "Mayúsculas+Super+K", "Control+Alt+K"},
        {AppLanguage::fr, "Maj+Super+K", "Ctrl+Alt+K"},
    };
    for (const auto& c : cases) {
        store.setSelection(c.language);
        EXPECT_EQ(shortcutText(capture, store), QString::fromUtf8(c.capture));
        EXPECT_EQ(shortcutText(withControl, store), QString::fromUtf8(c.withControl));
    }
}

// The catalogs write the keys in the words the program shows them with: a sentence that names
// Ctrl+K or Ctrl on its own reads the way the palette's and the settings' key chips read.
TEST(ShortcutText, theCatalogsNameTheKeysAsTheProgramShowsThem)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    for (const QString& code : catalogLanguageCodes()) {
        store.setSelection(*appLanguageFromRawValue(code));
        const QString palette = shortcutText(QKeySequence(Qt::CTRL | Qt::Key_K), store);
        const QString control = modifierText(Qt::ControlModifier, store);
        EXPECT_TRUE(store.lookup(QStringLiteral("Ctrl+K, in Dashboard")).contains(palette))
            << code.toStdString() << ": " << palette.toStdString();
        EXPECT_TRUE(store.lookup(QStringLiteral("Hold Ctrl and scroll, in Dashboard Grid"))
                        .contains(control))
            << code.toStdString() << ": " << control.toStdString();
        EXPECT_TRUE(store
                        .lookup(QStringLiteral("Click a shortcut and press a new combination. "
                                               "Escape cancels; Delete clears it. Settings uses "
                                               "Ctrl+,."))
                        .contains(control + QLatin1Char('+')))
            << code.toStdString();
    }
}

} // namespace
} // namespace pinwell
