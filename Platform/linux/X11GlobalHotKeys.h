#pragma once

#include "Platform/GlobalHotKeys.h"
#include "Platform/KeyboardHold.h"

#include <QByteArray>
#include <memory>

namespace pinwell::platform {

// Global hot keys of an X11 session: each combination is a passive key grab on the root window,
// made on the program's own X connection for every Caps Lock and Num Lock state. A grab another
// client holds is refused by the server, and the registration answers "taken". Each round trip to
// the X server waits at most 250 ms. Without an X display (a pure Wayland session) every
// registration answers "unavailable".
//
// The same connection holds the keyboard (KeyboardHold): a hold is a grab that freezes the
// keyboard, so the server queues every key until the grab ends and then delivers them to the
// focused window. The grabs of the hot keys freeze it too, from the press on; a hot key that does
// not hold keys lets it go at once. The connection is read on a thread of its own, which also ends
// a hold after its limit: a busy or hung main thread never leaves the desktop without a keyboard.
// Presses reach `pressed` on the main thread.
class X11GlobalHotKeys final : public GlobalHotKeys, public KeyboardHold {
    Q_OBJECT
public:
    explicit X11GlobalHotKeys(QObject* parent = nullptr);
    // `display` names the X display; empty: $DISPLAY.
    explicit X11GlobalHotKeys(const QByteArray& display, QObject* parent = nullptr);
    ~X11GlobalHotKeys() override;

    bool isAvailable() const;

    HotKeyRegistration registerHotKey(quint32 id, Qt::Key key,
                                      Qt::KeyboardModifiers modifiers) override;
    void unregisterHotKey(quint32 id) override;
    void unregisterAll() override;
    void setHoldsKeys(quint32 id, bool holds) override;

    bool hold() override;
    void release() override;
    bool isHolding() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pinwell::platform
