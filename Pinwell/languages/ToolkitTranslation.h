#pragma once

#include "Pinwell/languages/AppLanguage.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>

namespace pinwell {

class LanguageStore;

// The toolkit's own words (a text field's Undo, Copy and Paste menu, the file chooser's labels,
// a question's standard buttons) in the chosen language, from the Qt translations the desktop
// installs, following every change of language. Its menus name keys as the program's own texts do
// ("Strg+Z" in German; see keyCombination). Languages Qt has no translation for keep its English
// words.
class ToolkitTranslation : public QObject {
    Q_OBJECT
public:
    explicit ToolkitTranslation(LanguageStore& store, QObject* parent = nullptr);
    ~ToolkitTranslation() override;

    // The name of Qt's translation file for `language` ("qtbase_zh_CN"); empty when it has none.
    static QString catalogName(AppLanguage language);
    // The names of a combination's keys ("Shift", "Super", "K") as the toolkit writes them in
    // `language`, joined by "+" ("Umschalt+Super+K" in German); a name the toolkit does not
    // translate stays as it is. Main thread only.
    static QString keyCombination(const QStringList& englishNames, AppLanguage language);

private:
    void install();

    LanguageStore& m_store;
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace pinwell
