#pragma once

#include <QObject>

namespace eavesly {

// Whether a compositing manager draws the desktop, so that translucent pixels of a window blend
// with what lies below it. Without one the window system shows every pixel of a window's shape
// opaquely. Followed while the program runs: compositors start and stop.
class Compositing : public QObject {
    Q_OBJECT
public:
    virtual bool isActive() const = 0;

signals:
    void activeChanged(bool active);
};

} // namespace eavesly
