#pragma once

#include <QObject>

namespace pinwell::platform {

enum class HotKeyRegistration {
    registered,
    taken,       // another client holds the combination
    unavailable, // no hot-key service, or a key this keyboard cannot produce
};

// Key combinations that reach the program whichever application is in front. A combination is a
// key and the modifiers held with it, as the toolkit names them (Qt::MetaModifier is the Super
// key; keypad and group-switch flags are ignored); each registration carries the caller's id,
// which `pressed` reports on the main thread.
class GlobalHotKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Registering an id again first releases its previous combination. Once unregistering
    // returns, the combination reaches the other applications again.
    virtual HotKeyRegistration registerHotKey(quint32 id, Qt::Key key,
                                              Qt::KeyboardModifiers modifiers) = 0;
    virtual void unregisterHotKey(quint32 id) = 0;
    virtual void unregisterAll() = 0;
    // Whether a press of `id` also begins a keyboard hold (KeyboardHold), which the program ends
    // once the window it opens for the hot key has the keyboard: the keys typed right after the
    // combination then reach that window, not the one that was in front. Off until set.
    virtual void setHoldsKeys(quint32 id, bool holds) = 0;

signals:
    void pressed(quint32 id);
};

} // namespace pinwell::platform
