#pragma once

#include "Eavesly/ReduceMotion.h"

namespace pinwell::test {

// The desktop's reduce-motion setting, fixed for as long as this object lives.
struct FixedReduceMotion final : eavesly::ReduceMotionSource {
    explicit FixedReduceMotion(bool reduce) : reduce(reduce)
    {
        eavesly::setReduceMotionSource(this);
    }
    ~FixedReduceMotion() override { eavesly::setReduceMotionSource(nullptr); }
    bool shouldReduceMotion() const override { return reduce; }
    bool reduce;
};

} // namespace pinwell::test
