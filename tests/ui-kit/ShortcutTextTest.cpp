// Key combinations are named the way the chosen language names them, in one place: German reads
// "Strg" where English reads "Ctrl", and the logo key is Super in every language.
#include "Pinwell/ui-kit/ShortcutText.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace pinwell {
namespace {

TEST(ShortcutText, eachLanguageNamesTheKeysInItsOwnWords)
{
    struct Case {
        AppLanguage language;
        const char* paletteKey;  // Ctrl+K
        const char* composerKey; // Super+Shift+K
        const char* escape;      // Escape
    };
    // The toolkit's own names of the keys in each language; Indonesian has none of its own.
    const Case cases[] = {
        {AppLanguage::en, "Ctrl+K", "Super+Shift+K", "Esc"},
        {AppLanguage::de, "Strg+K", "Super+Umschalt+K", "Esc"},
        {AppLanguage::fr, "Ctrl+K", "Super+Maj+K", "Échap"},
        {AppLanguage::es, "Control+K", "Super+Mayúsculas+K", "Escape"},
        {AppLanguage::ja, "Ctrl+K", "Super+Shift+K", "Esc"},
        {AppLanguage::simplified, "Ctrl+K", "Super+Shift+K", "Esc"},
        {AppLanguage::traditional, "Ctrl+K", "Super+Shift+K", "Esc"},
        {AppLanguage::ar, "Ctrl+K", "Super+Shift+K", "Esc"},
        {AppLanguage::id, "Ctrl+K", "Super+Shift+K", "Esc"},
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

} // namespace
} // namespace pinwell
