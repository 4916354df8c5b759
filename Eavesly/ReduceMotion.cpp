#include "ReduceMotion.h"

#include <utility>

namespace eavesly {

namespace {

class FullMotion final : public ReduceMotionSource {
public:
    bool shouldReduceMotion() const override { return false; }
};

ReduceMotionSource* installed = nullptr;

} // namespace

ReduceMotionSource& reduceMotionSource()
{
    static FullMotion fullMotion;
    return installed ? *installed : fullMotion;
}

ReduceMotionSource* setReduceMotionSource(ReduceMotionSource* source)
{
    ReduceMotionSource* previous = std::exchange(installed, source);
    emit reduceMotionChanges().changed();
    return previous;
}

ReduceMotionChanges& reduceMotionChanges()
{
    static ReduceMotionChanges changes;
    return changes;
}

} // namespace eavesly
