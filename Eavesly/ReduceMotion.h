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

// The source NotchMotion::resolved reads: the desktop's setting unless one was installed.
ReduceMotionSource& reduceMotionSource();
// Installs a source (tests, hosts with a setting of their own); nullptr restores the desktop's.
// The caller keeps ownership and uninstalls it before destroying it.
void setReduceMotionSource(ReduceMotionSource* source);

} // namespace eavesly
