#pragma once

#include <QByteArray>
#include <memory>
#include <optional>

namespace pinwell::platform {

class X11Connection;

// How long the X display has had no keyboard or pointer input, from the server's screen-saver
// extension (MIT-SCREEN-SAVER), on a connection of its own. Each query waits at most 250 ms for
// the server. None without a display or without the extension.
class X11IdleTime {
public:
    explicit X11IdleTime(const QByteArray& display = {}); // empty: $DISPLAY
    ~X11IdleTime();
    X11IdleTime(const X11IdleTime&) = delete;
    X11IdleTime& operator=(const X11IdleTime&) = delete;

    bool isAvailable() const { return m_available; }
    std::optional<double> idleSeconds() const;

private:
    bool hasExtension() const;

    std::unique_ptr<X11Connection> m_x11;
    bool m_available = false;
};

} // namespace pinwell::platform
