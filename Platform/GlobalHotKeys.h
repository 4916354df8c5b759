#pragma once

#include <QObject>

namespace pinwell::platform {

// The modifier flags of a recorded shortcut; other bits are carried but ignored.
struct HotKeyModifiers {
    static constexpr quint64 shift = 0x20000;
    static constexpr quint64 control = 0x40000;
    static constexpr quint64 option = 0x80000;
    static constexpr quint64 command = 0x100000;
};

enum class HotKeyRegistration {
    registered,
    taken,       // another client holds the combination
    unavailable, // no hot-key service, or a key this keyboard cannot produce
};

// Key combinations that reach the program whichever application is in front. A combination is a
// virtual key code (the Mac keyboard's codes, e.g. 40 for K) and the modifier flags above; each
// registration carries the caller's id, which `pressed` reports on the main thread.
class GlobalHotKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Registering an id again first releases its previous combination. Once unregistering
    // returns, the combination reaches the other applications again.
    virtual HotKeyRegistration registerHotKey(quint32 id, quint32 keyCode, quint64 modifiers) = 0;
    virtual void unregisterHotKey(quint32 id) = 0;
    virtual void unregisterAll() = 0;

signals:
    void pressed(quint32 id);
};

} // namespace pinwell::platform
