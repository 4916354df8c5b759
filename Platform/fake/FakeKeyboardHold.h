#pragma once

#include "Platform/KeyboardHold.h"

namespace pinwell::platform {

// A keyboard hold for tests: it holds unless told it cannot, and counts what was asked of it.
class FakeKeyboardHold final : public KeyboardHold {
public:
    bool hold() override
    {
        ++holds;
        if (!available)
            return false;
        holding = true;
        return true;
    }
    void release() override
    {
        if (holding)
            ++releases;
        holding = false;
    }
    bool isHolding() const override { return holding; }

    bool available = true;
    bool holding = false;
    int holds = 0;
    int releases = 0;
};

} // namespace pinwell::platform
