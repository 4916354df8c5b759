#pragma once

#include <QObject>

namespace eavesly {

// Whether a compositing manager draws the desktop, so that translucent pixels of a window blend
// with what lies below it. Without one the window system shows every pixel of a window's shape
// opaquely. Followed while the program runs: compositors start and stop.
class Compositing : public QObject {
    Q_OBJECT
public:
    // On the main display's X screen.
    virtual bool isActive() const = 0;
    // On separate X screen `screenNumber`: each has a compositor of its own, or none.
    virtual bool isActiveOn(int screenNumber) const
    {
        Q_UNUSED(screenNumber);
        return isActive();
    }

signals:
    // A compositor started or stopped (on any X screen).
    void activeChanged(bool active);
};

} // namespace eavesly
