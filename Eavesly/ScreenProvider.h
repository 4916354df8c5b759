#pragma once

#include "Eavesly/DesktopSpace.h"
#include "Eavesly/Screen.h"

#include <QObject>

namespace eavesly {

// The displays as the library sees them, and the signal that they changed (added, removed,
// moved, resized, or another main display).
class ScreenProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual ScreenList screenList() const = 0;
    virtual DesktopSpace desktopSpace() const = 0;

signals:
    void screenParametersChanged();
};

} // namespace eavesly
