#pragma once

namespace eavesly {

// Whether the desktop asks applications to reduce motion.
class ReduceMotionSource {
public:
    virtual ~ReduceMotionSource() = default;
    virtual bool shouldReduceMotion() const = 0;
};

// The source NotchMotion::resolved reads: the desktop's setting unless one was installed.
ReduceMotionSource& reduceMotionSource();
// Installs a source (tests, hosts with a setting of their own); nullptr restores the desktop's.
// The caller keeps ownership and uninstalls it before destroying it.
void setReduceMotionSource(ReduceMotionSource* source);

} // namespace eavesly
