#pragma once

#include "Platform/Result.h"

namespace pinwell::platform {

enum class LoginItemError {
    cannotWrite, // the entry that starts the program at login cannot be written
    cannotRemove // the entry exists and cannot be removed
};

// Whether the program starts when the person logs in. The desktop's own record is the only one:
// the state is read back from it every time, so a change made outside the program shows.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    virtual bool isEnabled() const = 0;
    virtual Status<LoginItemError> setEnabled(bool enabled) = 0;
};

} // namespace pinwell::platform
