#pragma once

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>

namespace pinwell::platform {

class X11Connection;

// How long the X display has had no keyboard or pointer input, and when its screen saver (the
// server's blanking, with the displays' power saving tied to it) ends, from the server's
// screen-saver extension (MIT-SCREEN-SAVER), on a connection of its own. Each query waits at
// most 250 ms for the server. None without a display or without the extension.
class X11IdleTime {
public:
    explicit X11IdleTime(const QByteArray& display = {}); // empty: $DISPLAY
    ~X11IdleTime();
    X11IdleTime(const X11IdleTime&) = delete;
    X11IdleTime& operator=(const X11IdleTime&) = delete;

    bool isAvailable() const { return m_available; }
    std::optional<double> idleSeconds() const;
    // Calls `ended` on the main thread each time the screen saver goes off after it was on.
    void watchScreenSaverEnd(std::function<void()> ended);

private:
    bool hasExtension() const;

    std::unique_ptr<X11Connection> m_x11;
    bool m_available = false;
    bool m_saverOn = false;
};

} // namespace pinwell::platform
