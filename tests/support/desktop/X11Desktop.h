#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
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
    void map(xcb_window_t window);
    // Asks the running window manager to activate the window (_NET_ACTIVE_WINDOW from a pager).
    void requestActivation(xcb_window_t window);
    void setClientList(const QList<xcb_window_t>& windows);
    void setCurrentDesktop(uint32_t desktop);
    // Removes every EWMH property a test may have left on the root window.
    void resetRoot();
    void destroyWindow(xcb_window_t window);

private:
    xcb_atom_t atom(const char* name);
    void setProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                     uint32_t length, const void* data);

    std::unique_ptr<pinwell::platform::X11Connection> m_x11;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    QList<xcb_window_t> m_windows;
};
