#include "Pinwell/languages/ToolkitTranslation.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"

#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

using namespace pinwell;

namespace {

// The entries of a text field's own menu, as a person right-clicking it reads them: each entry's
// words, a tab, and the keys that do the same.
QStringList fieldMenuEntries()
{
    QLineEdit field;
    field.setText(QStringLiteral("text"));
    field.selectAll();
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->text();
    return entries;
}

QStringList fieldMenuWords()
{
    QStringList words;
    for (const QString& entry : fieldMenuEntries())
        words << entry.section(u'\t', 0, 0);
    return words;
}

// The keys beside each entry that has some.
QStringList fieldMenuKeys()
{
    QStringList keys;
    for (const QString& entry : fieldMenuEntries())
        if (entry.contains(u'\t'))
            keys << entry.section(u'\t', 1);
    return keys;
}

} // namespace

// The toolkit's own words follow the chosen language, where Qt translates them, and names of
// keys are the ones the program's own texts use in that language.
TEST(ToolkitTranslation, TextFieldMenusSpeakTheChosenLanguage)
{
    const auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    const QStringList english = fieldMenuWords();
    ASSERT_TRUE(english.contains(QStringLiteral("&Copy"))) << english.join(u',').toStdString();
    {
        const ToolkitTranslation toolkit(store);
        struct Row {
            AppLanguage language;
            bool translated;
        };
        for (const Row& row :
             {Row{AppLanguage::ar, true}, Row{AppLanguage::ja, true},
              Row{AppLanguage::simplified, true}, Row{AppLanguage::traditional, true},
              Row{AppLanguage::de, true}, Row{AppLanguage::es, true}, Row{AppLanguage::fr, true},
              Row{AppLanguage::id, false}, Row{AppLanguage::en, false}}) {
            store.setSelection(row.language);
            const QStringList words = fieldMenuWords();
            EXPECT_EQ(words.contains(QStringLiteral("&Copy")), !row.translated)
                << rawValue(row.language).toStdString() << ": " << words.join(u',').toStdString();
            const QStringList keys = fieldMenuKeys();
            EXPECT_TRUE(keys.contains(ToolkitTranslation::keyCombination(
                {QStringLiteral("Ctrl"), QStringLiteral("Z")}, row.language)))
                << rawValue(row.language).toStdString() << ": " << keys.join(u',').toStdString();
        }
        // Where the language has names of its own, the menu uses them.
        store.setSelection(AppLanguage::de);
        EXPECT_EQ(fieldMenuKeys().first(), QStringLiteral("Strg+Z"))
            << fieldMenuKeys().join(u',').toStdString();
        store.setSelection(AppLanguage::ar);
    }
    EXPECT_EQ(fieldMenuWords(), english) << "the toolkit's words outlived the translation";
}
