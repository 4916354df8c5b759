#pragma once

#include <QObject>

namespace pinwell::platform {

class AccessibilitySwitch;

// The program's own windows on the accessibility bus. Qt reads the session's switch once, when
// the program starts; a switch turned on later (by getting started, or by anything else in the
// session) is followed here, so that screen readers and other assistive tools reach the
// program's windows at once, without a restart. A switch turned off leaves the bridge as it is.
class OwnAccessibilityBridge : public QObject {
    Q_OBJECT
public:
    explicit OwnAccessibilityBridge(AccessibilitySwitch& accessibilitySwitch,
                                    QObject* parent = nullptr);

    // Asks Qt's bridge to read the switch again; nothing when it is up already or when the
    // platform has no such bridge. True when Qt was asked.
    static bool wake();
};

} // namespace pinwell::platform
