#include "Pinwell/app/tray/TrayMenuStyle.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

using namespace pinwell;

// The keys beside a tray menu item read as the dashboard's and the settings' chips read them, in
// the chosen language: German presses "Strg+," where English presses "Ctrl+,".
TEST(TrayKeyLabel, namesTheKeysAsTheLanguageDoes)
{
    const auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    const struct {
        AppLanguage language;
        const char* toolkit;
        Qt::LayoutDirection direction;
        const char* shown;
    } cases[] = {
        {AppLanguage::en, "Ctrl+,", Qt::LeftToRight, "Ctrl+,"},
        {AppLanguage::en, "Meta+Shift+H", Qt::LeftToRight, "Shift+Super+H"},
        {AppLanguage::de, "Ctrl+,", Qt::LeftToRight, "Strg+,"},
        {AppLanguage::de, "Meta+Shift+H", Qt::LeftToRight, "Umschalt+Super+H"},
        {AppLanguage::es, "Ctrl+Q", Qt::LeftToRight, "Control+Q"},
        {AppLanguage::fr, "Meta+Shift+P", Qt::LeftToRight, "Maj+Super+P"},
        // In a right-to-left menu the combination stays in the order it is pressed.
        {AppLanguage::ar, "Ctrl+,", Qt::RightToLeft, "\u2066Ctrl+,\u2069"},
    };
    for (const auto& c : cases) {
        store.setSelection(c.language);
        EXPECT_EQ(trayKeyLabel(QString::fromUtf8(c.toolkit), store, c.direction),
                  QString::fromUtf8(c.shown))
            << rawValue(c.language).toStdString() << " " << c.toolkit;
    }
}
