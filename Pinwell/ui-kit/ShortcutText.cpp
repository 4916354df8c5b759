#include "Pinwell/ui-kit/ShortcutText.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/CueShortcut.h"

#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace pinwell {

namespace {

// The file of the toolkit's own translations for a language, by its Qt name; none for English
// and for the languages the toolkit has no translation of (Indonesian).
QString toolkitTranslation(AppLanguage language)
{
    switch (language) {
    case AppLanguage::ja:
        return QStringLiteral("qtbase_ja");
    case AppLanguage::simplified:
        return QStringLiteral("qtbase_zh_CN");
    case AppLanguage::traditional:
        return QStringLiteral("qtbase_zh_TW");
    case AppLanguage::ar:
        return QStringLiteral("qtbase_ar");
    case AppLanguage::es:
        return QStringLiteral("qtbase_es");
    case AppLanguage::de:
        return QStringLiteral("qtbase_de");
    case AppLanguage::fr:
        return QStringLiteral("qtbase_fr");
    default:
        return {};
    }
}

// The toolkit's translations, loaded once per language and kept; not installed in the
// application, so nothing else of the toolkit changes language with them. Main thread only.
const QTranslator* translator(AppLanguage language)
{
    static QHash<int, std::shared_ptr<QTranslator>> loaded;
    const auto found = loaded.constFind(int(language));
    if (found != loaded.constEnd())
        return found->get();
    std::shared_ptr<QTranslator> translation;
    if (const QString file = toolkitTranslation(language); !file.isEmpty()) {
        auto candidate = std::make_shared<QTranslator>();
        if (candidate->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            translation = std::move(candidate);
    }
    loaded.insert(int(language), translation);
    return translation.get();
}

// A key's or modifier's name as the toolkit writes it in `language`.
QString keyName(const QString& english, AppLanguage language)
{
    const QTranslator* translation = translator(language);
    const QString shown =
        translation ? translation->translate("QShortcut", english.toUtf8().constData()) : QString();
    return shown.isEmpty() ? english : shown;
}

const char* englishModifier(Qt::KeyboardModifier modifier)
{
    switch (modifier) {
    case Qt::ControlModifier:
        return "Ctrl";
    case Qt::AltModifier:
        return "Alt";
    case Qt::ShiftModifier:
        return "Shift";
    default:
        return nullptr;
    }
}

} // namespace

QString shortcutText(const QKeySequence& keys, AppLanguage language)
{
    QStringList combinations;
    for (int i = 0; i < keys.count(); ++i) {
        const QKeyCombination combination = keys[i];
        const Qt::KeyboardModifiers held = combination.keyboardModifiers();
        QStringList parts;
        for (Qt::KeyboardModifier modifier :
             {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier})
            if (held & modifier)
                parts.append(keyName(QString::fromLatin1(englishModifier(modifier)), language));
        // The logo key is Super on this desktop, a word no language changes.
        if (held & Qt::MetaModifier)
            parts.append(QStringLiteral("Super"));
        const QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        if (!key.isEmpty())
            parts.append(keyName(key, language));
        combinations.append(parts.join(QLatin1Char('+')));
    }
    return combinations.join(QStringLiteral(", "));
}

QString shortcutText(const QKeySequence& keys, const LanguageStore& language)
{
    return shortcutText(keys, language.effectiveLanguage());
}

QString shortcutText(const CueShortcut& shortcut, const LanguageStore& language)
{
    if (const std::optional<Qt::Key> key = shortcut.qtKey())
        return shortcutText(QKeySequence(QKeyCombination(shortcut.qtModifiers(), *key)), language);
    // A key the toolkit does not know keeps the character it was stored with.
    QStringList parts;
    for (Qt::KeyboardModifier modifier :
         {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier, Qt::MetaModifier})
        if (shortcut.qtModifiers() & modifier)
            parts.append(modifierText(modifier, language));
    parts.append(shortcut.key.toUpper());
    return parts.join(QLatin1Char('+'));
}

QString modifierText(Qt::KeyboardModifier modifier, const LanguageStore& language)
{
    if (modifier == Qt::MetaModifier)
        return QStringLiteral("Super");
    const char* name = englishModifier(modifier);
    return name ? keyName(QString::fromLatin1(name), language.effectiveLanguage()) : QString();
}

} // namespace pinwell
