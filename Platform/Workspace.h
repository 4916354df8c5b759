#pragma once

#include "Platform/RunningApplication.h"
#include "Platform/WindowObserver.h"

#include <QList>
#include <QObject>
#include <memory>
#include <optional>

namespace pinwell::platform {

// The desktop's applications and which one is in front. Everything here runs on the main
// thread: the queries answer from what the backend already knows and never wait on another
// process, and the signals are emitted as the desktop reports each change.
class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False where the session gives no way to follow windows (for instance a Wayland session
    // without X11): every query then answers nothing and no signal is emitted.
    virtual bool isAvailable() const = 0;

    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    virtual std::optional<RunningApplication>
    runningApplication(qint32 processIdentifier) const = 0;
    virtual QList<RunningApplication> runningApplications() const = 0;

    // The title of the application's focused window, as the window reports it (not trimmed):
    // its active window while it is in front, otherwise the window it last had active,
    // otherwise one of its windows. None without a window or a title.
    virtual std::optional<QString> focusedWindowTitle(qint32 processIdentifier) const = 0;
    // That window itself, as the desktop names it; none without a window.
    virtual std::optional<quint32> focusedWindow(qint32 processIdentifier) const = 0;

    // Starts watching one application's windows; none when the workspace is unavailable.
    virtual std::unique_ptr<WindowObserver> makeWindowObserver(qint32 processIdentifier) = 0;

signals:
    // Another application came to the front. `frontmostApplication()` already answers it.
    void applicationActivated(const pinwell::platform::RunningApplication& application);
    // The application left the front; emitted before the next one's activation.
    void applicationDeactivated(const pinwell::platform::RunningApplication& application);
    void applicationTerminated(const pinwell::platform::RunningApplication& application);
    // The user switched to another workspace (virtual desktop).
    void activeSpaceChanged();
};

} // namespace pinwell::platform
