#pragma once

#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/model/RawValue.h"

#include <QHash>
#include <QMap>
#include <QString>

namespace pinwell {

// The four commands that have a global keyboard shortcut.
enum class CueShortcutAction { capture, dashboard, search, pause };

template <> struct EnumTexts<CueShortcutAction> {
    static constexpr std::array<std::u16string_view, 4> texts{u"capture", u"dashboard", u"search",
                                                              u"pause"};
};

// One key combination: a virtual key code, the key's character and the modifier flags held with
// it. Only shift, control, option and command count; other bits are carried but ignored.
struct CueShortcut {
    static constexpr quint64 shift = 0x20000;
    static constexpr quint64 control = 0x40000;
    static constexpr quint64 option = 0x80000;
    static constexpr quint64 command = 0x100000;

    quint32 keyCode = 0;
    QString key;
    quint64 modifiers = 0;

    bool operator==(const CueShortcut& other) const;

    // Command-Shift with K, H, F and P, keyed by the action's raw text.
    static QMap<QString, CueShortcut> defaultShortcuts();

    // The keys as the desktop names them, modifiers first in the order Ctrl, Alt, Shift, Super,
    // then the key upper-cased, e.g. "Shift+Super+K" (command is held with Super).
    QString displayString() const;

    // The hot-key modifier mask: command 0x100, shift 0x200, option 0x800, control 0x1000.
    static quint32 carbonModifiers(quint64 modifiers);
};

size_t qHash(const CueShortcut& shortcut, size_t seed = 0);

QJsonObject toJson(const CueShortcut& shortcut, const JsonOptions& options = {});
template <> Decoded<CueShortcut> fromJson<CueShortcut>(const QJsonValue&, const JsonOptions&);

} // namespace pinwell
