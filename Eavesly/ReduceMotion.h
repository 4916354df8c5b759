#pragma once

#include <QObject>

namespace eavesly {

// Whether the desktop asks applications to reduce motion.
class ReduceMotionSource {
public:
    virtual ~ReduceMotionSource() = default;
    virtual bool shouldReduceMotion() const = 0;
};

// Announces that the setting may have changed: the desktop's setting changed, or another source
// was installed. Observers read the source again.
class ReduceMotionChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void changed();
};
ReduceMotionChanges& reduceMotionChanges();

// The source NotchMotion::resolved reads: the one installed, or, before any is, one that never
// reduces motion. A program installs the desktop's setting where it starts.
ReduceMotionSource& reduceMotionSource();
// Installs a source (the desktop's setting, or a test's); nullptr restores the default. Returns
// the source it replaces (nullptr for the default). The caller keeps ownership and uninstalls it
// before destroying it.
ReduceMotionSource* setReduceMotionSource(ReduceMotionSource* source);

} // namespace eavesly
