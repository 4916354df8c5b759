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

// Plays the window manager and the applications on the test display: makes top-level windows
// with chosen classes, processes and titles, and sets the root window's EWMH properties. When a
// real window manager runs, it asks that manager to activate a window instead, as a pager would.
class X11Desktop {
public:
    // On `display` (":N"), or the one DISPLAY names.
    explicit X11Desktop(const QByteArray& display = {});
    ~X11Desktop();
    bool isConnected() const { return m_connection != nullptr; }

    xcb_window_t createWindow(qint32 pid, const QByteArray& instance, const QByteArray& windowClass,
                              const QString& title, const QByteArray& gtkApplicationId = {});
    void setTitle(xcb_window_t window, const QString& title);
    void setActiveWindow(xcb_window_t window);
    // Makes the window active and gives it the keyboard, as a window manager does.
    void focus(xcb_window_t window);
    void map(xcb_window_t window);
    // Asks for the window to sit at `area` (a window manager takes it as the client's request).
    void moveResize(xcb_window_t window, const QRect& area);
    // Asks the running window manager to activate the window (_NET_ACTIVE_WINDOW from a pager).
    void requestActivation(xcb_window_t window);
    // Asks the running window manager to make the window full screen, or no longer (as wmctrl's
    // -b add,fullscreen does).
    void requestFullScreen(xcb_window_t window, bool fullScreen);
    // Fills the window with one colour (0xRRGGBB on a true-colour screen).
    void setBackground(xcb_window_t window, uint32_t pixel);
    void setClientList(const QList<xcb_window_t>& windows);
    void setCurrentDesktop(uint32_t desktop);
    // Asks the running window manager to switch to another workspace, as a pager does.
    void requestDesktop(uint32_t desktop);
    // Removes every EWMH property a test may have left on the root window.
    void resetRoot();
    void destroyWindow(xcb_window_t window);
    // The top-level windows that name `pid` as their process, mapped or not, found as a window
    // manager would among the root window's children.
    QList<xcb_window_t> windowsOf(qint32 pid);
    // The window's _NET_WM_NAME.
    QString titleOf(xcb_window_t window);
    // The first of the process's windows whose title ends with `suffix` (a browser's main
    // window, not its hidden leader); none yet.
    std::optional<xcb_window_t> windowTitled(qint32 pid, const QString& suffix);

private:
    xcb_atom_t atom(const char* name);
    void setProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                     uint32_t length, const void* data);

    std::unique_ptr<pinwell::platform::X11Connection> m_x11;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    QList<xcb_window_t> m_windows;
};
