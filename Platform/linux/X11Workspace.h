#pragma once

#include "Platform/Workspace.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

namespace pinwell::platform {

// The workspace of an X11 session, followed through the window manager's EWMH properties: the
// active window (_NET_ACTIVE_WINDOW), the managed windows (_NET_CLIENT_LIST) and the current
// desktop (_NET_CURRENT_DESKTOP) on the root window, and each window's process (_NET_WM_PID),
// class (WM_CLASS), GTK application id and title (_NET_WM_NAME, else WM_NAME). Changes arrive
// as property notifications on the program's own X connection, read on the main thread; no
// polling. Each round trip to the X server waits at most 250 ms. Applications are named through
// the XDG desktop entries and the application-identity table; windows of this process carry the
// program's own identifier. Without an X display the workspace is unavailable.
class X11Workspace final : public Workspace {
    Q_OBJECT
public:
    struct Options {
        QByteArray display;                      // empty: $DISPLAY
        std::optional<QString> ownApplicationId; // empty: the program's own identifier
        std::optional<QString> ownName;          // empty: the application name
        QStringList applicationFolders;          // empty: the XDG applications folders
    };

    explicit X11Workspace(QObject* parent = nullptr);
    explicit X11Workspace(Options options, QObject* parent = nullptr);
    ~X11Workspace() override;

    bool isAvailable() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::optional<RunningApplication> runningApplication(qint32 processIdentifier) const override;
    QList<RunningApplication> runningApplications() const override;
    std::optional<QString> focusedWindowTitle(qint32 processIdentifier) const override;
    std::optional<quint32> focusedWindow(qint32 processIdentifier) const override;
    std::unique_ptr<WindowObserver> makeWindowObserver(qint32 processIdentifier) override;

private:
    struct Private;
    class Observer;
    std::unique_ptr<Private> d;
};

} // namespace pinwell::platform
