#pragma once

#include "Platform/GlobalHotKeys.h"

#include <QByteArray>
#include <memory>

namespace pinwell::platform {

// Global hot keys of an X11 session: each combination is a passive key grab on the root window,
// made on the program's own X connection for every Caps Lock and Num Lock state. A grab another
// client holds is refused by the server, and the registration answers "taken". Key presses are
// read on the main thread. Each round trip to the X server waits at most 250 ms. Without an X
// display (a pure Wayland session) every registration answers "unavailable".
class X11GlobalHotKeys final : public GlobalHotKeys {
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

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pinwell::platform
