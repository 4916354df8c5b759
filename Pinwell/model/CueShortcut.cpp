#include "Pinwell/model/CueShortcut.h"

#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

bool CueShortcut::operator==(const CueShortcut& other) const
{
    return keyCode == other.keyCode && text::sameText(key, other.key) &&
           modifiers == other.modifiers;
}

QMap<QString, CueShortcut> CueShortcut::defaultShortcuts()
{
    struct Default {
        quint32 keyCode;
        const char16_t* key;
    };
    const Default table[] = {{40, u"k"}, {4, u"h"}, {3, u"f"}, {35, u"p"}};
    QMap<QString, CueShortcut> shortcuts;
    for (CueShortcutAction action : allCases<CueShortcutAction>()) {
        const Default& d = table[int(action)];
        shortcuts.insert(rawValue(action),
                         CueShortcut{d.keyCode, QString::fromUtf16(d.key), command | shift});
    }
    return shortcuts;
}

QString CueShortcut::displayString() const
{
    QString text;
    if (modifiers & control)
        text += QStringLiteral("Ctrl+");
    if (modifiers & option)
        text += QStringLiteral("Alt+");
    if (modifiers & shift)
        text += QStringLiteral("Shift+");
    if (modifiers & command)
        text += QStringLiteral("Super+");
    return text + key.toUpper();
}

quint32 CueShortcut::carbonModifiers(quint64 modifiers)
{
    quint32 mask = 0;
    if (modifiers & command)
        mask += 0x100;
    if (modifiers & shift)
        mask += 0x200;
    if (modifiers & option)
        mask += 0x800;
    if (modifiers & control)
        mask += 0x1000;
    return mask;
}

size_t qHash(const CueShortcut& shortcut, size_t seed)
{
    // Canonically equivalent keys are equal, so they must hash alike.
    return qHashMulti(seed, shortcut.keyCode, shortcut.key.normalized(QString::NormalizationForm_C),
                      shortcut.modifiers);
}

QJsonObject toJson(const CueShortcut& shortcut, const JsonOptions& options)
{
    JsonWriter w(options);
    w.put("keyCode", shortcut.keyCode);
    w.put("key", shortcut.key);
    w.put("modifiers", shortcut.modifiers);
    return w.object();
}

template <> Decoded<CueShortcut> fromJson<CueShortcut>(const QJsonValue& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    CueShortcut shortcut;
    r.required("keyCode", shortcut.keyCode);
    r.required("key", shortcut.key);
    r.required("modifiers", shortcut.modifiers);
    return r.finish(std::move(shortcut));
}

} // namespace pinwell
