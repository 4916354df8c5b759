#include "Pinwell/languages/ToolkitTranslation.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

using namespace pinwell;

namespace {

// The words of a text field's own menu, as a person right-clicking it reads them.
QStringList fieldMenuWords()
{
    QLineEdit field;
    field.setText(QStringLiteral("text"));
    field.selectAll();
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList words;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            words << action->text().section(u'\t', 0, 0);
    return words;
}

} // namespace

// The toolkit's own words follow the chosen language, where Qt translates them, and names of
// keys keep the program's spelling.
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
            EXPECT_EQ(
                QKeySequence(Qt::ControlModifier | Qt::Key_Q).toString(QKeySequence::NativeText),
                QStringLiteral("Ctrl+Q"))
                << rawValue(row.language).toStdString();
        }
        store.setSelection(AppLanguage::ar);
    }
    EXPECT_EQ(fieldMenuWords(), english) << "the toolkit's words outlived the translation";
}
