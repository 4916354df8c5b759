#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

namespace pinwell::platform {

// Keeps the program's shown windows on the screen when a window manager starts after them, as
// at login, where the program starts beside the window manager. A window mapped while the
// manager is still starting may have its map request redirected to the manager and dropped: the
// window then stays unmapped, although the program shows it, until something maps it again. When
// a manager announces itself or its work area on the root window, each window the program shows
// that is unmapped is mapped again (a moment later too, for a manager still setting up then).
// Windows a manager does not map are left alone: override-redirect ones (the tray icon, which the
// tray maps, is one), iconified ones, and those that unmap themselves on purpose for a while
// (marked with x11MapsItselfProperty). Main thread only.
class X11ShownWindowKeeper final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11ShownWindowKeeper(QObject* parent = nullptr);
    ~X11ShownWindowKeeper() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Maps again each shown window whose map was lost; answers how many it mapped.
    int mapLostWindows();

private:
    void followWindowManager();

    QTimer m_nextCheck;
    int m_checksLeft = 0;
};

} // namespace pinwell::platform
