#pragma once

#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/model/RawValue.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace pinwell {

// The four commands that have a global keyboard shortcut.
enum class CueShortcutAction { capture, dashboard, search, pause };

template <> struct EnumTexts<CueShortcutAction> {
    static constexpr std::array<std::u16string_view, 4> texts{u"capture", u"dashboard", u"search",
                                                              u"pause"};
};

// One key combination as stored: a key code of the stored format's keyboard (40 is K), the key's
// character and the modifier flags held with it. The four flags below are the stored format's
// own bits and the only place they are defined; other bits are carried but ignored. The rest of
// the program meets a shortcut as the toolkit's key and modifiers (`qtKey`, `qtModifiers`).
struct CueShortcut {
    static constexpr quint64 shift = 0x20000;
    static constexpr quint64 control = 0x40000;
    static constexpr quint64 alt = 0x80000;
    static constexpr quint64 super = 0x100000;
    static constexpr quint64 countedModifiers = shift | control | alt | super;

    quint32 keyCode = 0;
    QString key;
    quint64 modifiers = 0;

    bool operator==(const CueShortcut& other) const;

    // Shift+Super with K, H, F and P, keyed by the action's raw text.
    static QMap<QString, CueShortcut> defaultShortcuts();

    // The keys as the desktop names them, modifiers first in the order Ctrl, Alt, Shift, Super,
    // then the key upper-cased, e.g. "Shift+Super+K".
    QString displayString() const;
    // The names of the held modifiers alone, in the same order ("Shift", "Super").
    QStringList modifierNames() const;

    // The stored code of a key the table knows (the inverse of `qtKey`).
    static std::optional<quint32> keyCodeFor(Qt::Key key);

    // The key the stored code stands for: a letter, a digit or a punctuation key of the main
    // block, F1 to F20 or an arrow; none for any other code.
    std::optional<Qt::Key> qtKey() const;
    // The counted modifiers: super as Meta (the Super key), control as Ctrl, alt as Alt.
    Qt::KeyboardModifiers qtModifiers() const;
};

// The English title of an action: "Open composer", "Open Dashboard", "Search cues" or
// "Pause / resume Pinwell".
QString actionTitle(CueShortcutAction action);

// One user-perceived character.
bool isOneCharacter(const QString& text);
// Every code point a letter, a mark or a digit; the empty text passes. Callers check
// `isOneCharacter` as well, so together the two mean one letter or one digit.
bool isSingleLetterOrNumber(const QString& text);

size_t qHash(const CueShortcut& shortcut, size_t seed = 0);

QJsonObject toJson(const CueShortcut& shortcut, const JsonOptions& options = {});
template <> Decoded<CueShortcut> fromJson<CueShortcut>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
