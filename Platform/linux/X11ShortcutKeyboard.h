#pragma once

#include "Platform/ShortcutKeyboard.h"

namespace pinwell::platform {

// The shortcut recorder's keyboard on X11: an active keyboard grab on the recording window, made
// on the connection the toolkit draws on, so its key events arrive through the toolkit as usual.
// An active grab outranks every passive key grab, the window manager's included. The unmodified
// key is the first keysym the server's keyboard mapping gives for the key. Each round trip waits
// at most 250 ms; without an X display nothing is grabbed.
class X11ShortcutKeyboard final : public ShortcutKeyboard {
public:
    ~X11ShortcutKeyboard() override;

    bool grab(QWindow& window) override;
    void release() override;
    bool isGrabbed() const override { return m_grabbed; }
    std::optional<Qt::Key> unmodifiedKey(quint32 nativeScanCode) const override;

private:
    bool m_grabbed = false;
};

} // namespace pinwell::platform
