#pragma once

namespace pinwell {

// Whether the desktop asks for less motion, read anew at every call so that controls follow a
// change of the setting while they are shown.
bool systemReducesMotion();

} // namespace pinwell
