#pragma once

#include "Eavesly/ScreenProvider.h"

class QScreen;

namespace eavesly::detail {

// The displays of the Qt application. Linux displays have no camera housing, so every display
// is plain; a display that reports a serial number in its EDID gets a stable identity from it.
class QtScreenProvider final : public ScreenProvider {
    Q_OBJECT
public:
    QtScreenProvider();

    ScreenList screenList() const override;
    DesktopSpace desktopSpace() const override;

    static Screen describe(const QScreen* screen, const DesktopSpace& space);

private:
    void watch(QScreen* screen);
};

} // namespace eavesly::detail
