/*
 * Turns key sequences and stored shortcuts into readable text in two steps. keyNames lists the
 * English names, modifiers before the key, and ToolkitTranslation::keyCombination makes the text
 * for a language from that list. shortcutMessage stops after the first step and puts the names
 * into a LocalizedMessage, so no language is fixed yet.
 */
#include "Pinwell/ui-kit/ShortcutText.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/ToolkitTranslation.h"
#include "Pinwell/model/CueShortcut.h"

#include <QStringList>

namespace pinwell {

namespace {

// Null for any modifier but these three. keyNames asks only for them; modifierText checks the
// result.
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

// The English names of one combination's keys, in the order they are written.
QStringList keyNames(QKeyCombination combination)
{
    const Qt::KeyboardModifiers held = combination.keyboardModifiers();
    QStringList names;
    for (Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier})
        if (held & modifier)
            names.append(QString::fromLatin1(englishModifier(modifier)));
    // The logo key is Super on this desktop, a word no language changes.
    if (held & Qt::MetaModifier)
        names.append(QStringLiteral("Super"));
    // PortableText gives the same English name whatever the locale, which the later translation
    // starts from. An empty name leaves the modifiers alone in the list.
    const QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    if (!key.isEmpty())
        names.append(key);
    return names;
}

// A key the toolkit knows goes through the overload above, so stored shortcuts and key sequences
// are named in the same order.
QStringList keyNames(const CueShortcut& shortcut)
{
    if (const std::optional<Qt::Key> key = shortcut.qtKey())
        return keyNames(QKeyCombination(shortcut.qtModifiers(), *key));
    // A key the toolkit does not know keeps the character it was stored with.
    return shortcut.modifierNames() << shortcut.key.toUpper();
}

} // namespace

QString shortcutText(const QKeySequence& keys, AppLanguage language)
{
    // A sequence may hold several combinations pressed one after another; each is translated by
    // itself. An empty sequence gives an empty string.
    QStringList combinations;
    for (int i = 0; i < keys.count(); ++i)
        combinations.append(ToolkitTranslation::keyCombination(keyNames(keys[i]), language));
    return combinations.join(QStringLiteral(", "));
}

QString shortcutText(const QKeySequence& keys, const LanguageStore& language)
{
    return shortcutText(keys, language.effectiveLanguage());
}

QString shortcutText(const CueShortcut& shortcut, const LanguageStore& language)
{
    return ToolkitTranslation::keyCombination(keyNames(shortcut), language.effectiveLanguage());
}

LocalizedMessage shortcutMessage(const CueShortcut& shortcut)
{
    return LocalizedMessage::keys(keyNames(shortcut));
}

QString modifierText(Qt::KeyboardModifier modifier, const LanguageStore& language)
{
    // Answered first, because englishModifier has no name for the logo key and the result would be
    // empty.
    if (modifier == Qt::MetaModifier)
        return QStringLiteral("Super");
    const char* name = englishModifier(modifier);
    return name ? ToolkitTranslation::keyCombination({QString::fromLatin1(name)},
                                                     language.effectiveLanguage())
                : QString();
}

} // namespace pinwell
