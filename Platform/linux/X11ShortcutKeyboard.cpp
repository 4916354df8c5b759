/*
 * Takes the keyboard for a window while a shortcut is recorded, and names the key behind a scan
 * code. `m_grabbed` records that an ungrab is owed; `release` clears it before sending one, so a
 * repeated call or the destructor sends nothing more.
 */
#include "Platform/linux/X11ShortcutKeyboard.h"

#include "Platform/linux/X11KeyMapping.h"
#include "Platform/x11/X11Connection.h"

#include <QWindow>

namespace pinwell::platform {

X11ShortcutKeyboard::~X11ShortcutKeyboard()
{
    release();
}

bool X11ShortcutKeyboard::grab(QWindow& window)
{
    xcb_connection_t* connection = applicationX11Connection();
    // The server refuses a keyboard grab for a window that is not viewable, so a hidden one is
    // turned away without a round trip.
    if (!connection || !window.isVisible())
        return false;
    const auto cookie =
        xcb_grab_keyboard(connection, 0, xcb_window_t(window.winId()), XCB_CURRENT_TIME,
                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const auto reply = xcbReply<xcb_grab_keyboard_reply_t>(connection, cookie.sequence);
    // A late answer may still have taken the keyboard: releasing costs nothing then.
    m_grabbed = true;
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS)
        return true;
    release();
    return false;
}

void X11ShortcutKeyboard::release()
{
    if (!std::exchange(m_grabbed, false))
        return;
    if (xcb_connection_t* connection = applicationX11Connection()) {
        xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
}

std::optional<Qt::Key> X11ShortcutKeyboard::unmodifiedKey(quint32 nativeScanCode) const
{
    xcb_connection_t* connection = applicationX11Connection();
    // Keycodes are one byte: without this check 294 would be cut to 38 and name another key.
    if (!connection || nativeScanCode > 255)
        return std::nullopt;
    const auto cookie = xcb_get_keyboard_mapping(connection, xcb_keycode_t(nativeScanCode), 1);
    const auto reply = xcbReply<xcb_get_keyboard_mapping_reply_t>(connection, cookie.sequence);
    if (!reply || xcb_get_keyboard_mapping_keysyms_length(reply.get()) < 1)
        return std::nullopt;
    // A keysym outside the mapping, such as 0xff1b for Escape, gives no key.
    return x11keys::keyForKeysym(xcb_get_keyboard_mapping_keysyms(reply.get())[0]);
}

} // namespace pinwell::platform
