#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace pinwell::platform {
class X11Connection;
}

namespace pinwell::e2e {

// The test's own connection to its desktop's X server, with the few reads the helpers share.
// Requests wait for their replies: the server belongs to the test and answers at once.
class XConnection {
public:
    explicit XConnection(const QString& display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    xcb_connection_t* get() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    QSize screenSize() const { return m_screenSize; }

    xcb_atom_t atom(const char* name) const;
    xcb_window_t selectionOwner(const char* selection) const;
    std::optional<quint32> cardinal(xcb_window_t window, const char* property) const;
    std::optional<xcb_window_t> windowProperty(xcb_window_t window, const char* property) const;
    QByteArray bytes(xcb_window_t window, xcb_atom_t property) const;
    QString title(xcb_window_t window) const;          // _NET_WM_NAME, else WM_NAME
    QByteArray windowClass(xcb_window_t window) const; // the class part of WM_CLASS
    QList<xcb_window_t> children(xcb_window_t window) const;
    // The window's rectangle in root coordinates; none when it is gone.
    std::optional<QRect> rootGeometry(xcb_window_t window) const;
    bool isViewable(xcb_window_t window) const;
    // Whether window managers leave the window alone (it places and stacks itself).
    bool isOverrideRedirect(xcb_window_t window) const;
    // Whether the keyboard focus is `window` or a window inside it.
    bool holdsKeyboard(xcb_window_t window) const;
    // Whether a window manager may give `window` the keyboard: its WM_HINTS accept input (as no
    // WM_HINTS do), or its protocols let the manager ask it to take the keyboard.
    bool acceptsFocus(xcb_window_t window) const;
    // A round trip: everything sent before has been handled by the server.
    void sync() const;

private:
    std::unique_ptr<platform::X11Connection> m_x11;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    QSize m_screenSize;
};

} // namespace pinwell::e2e
