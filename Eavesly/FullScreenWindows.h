#pragma once

#include <QObject>
#include <QRect>

namespace eavesly {

// The windows of other applications shown full screen. A window manager stacks the window in
// front of a display above every other window there, surfaces included, while it is full
// screen: a surface meant to stay visible over it has to raise itself above it.
class FullScreenWindows : public QObject {
    Q_OBJECT
public:
    // Whether the front-most application window overlapping `area` (in the desktop's pixels) is
    // shown full screen.
    virtual bool inFrontAt(const QRect& area) const = 0;

signals:
    // A window went full screen or back, or the stacking of the windows changed: ask again.
    void changed();
    // Some window was placed above others: a surface that keeps itself on top raises itself
    // again.
    void restacked();
};

} // namespace eavesly
