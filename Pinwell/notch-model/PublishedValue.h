#pragma once

namespace pinwell {

// Sets `field` to `value` and, when that changed it, emits `owner`'s `signal`; returns whether it
// changed. How the controllers publish the values their views bind to.
template <typename Owner, typename T>
bool publishChange(Owner& owner, T& field, const T& value, void (Owner::*signal)())
{
    if (field == value)
        return false;
    field = value;
    (owner.*signal)();
    return true;
}

} // namespace pinwell
