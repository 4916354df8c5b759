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
    return std::exchange(installed, source);
}

} // namespace eavesly
