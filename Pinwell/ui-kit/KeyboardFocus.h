#pragma once

#include <Qt>

namespace pinwell {

// Whether focus arriving for `reason` came from the keyboard, for controls that draw their focus
// ring only then. Focus that returns to where it was (the window active again, a pop-up closed)
// keeps `before`, what the control had.
bool isKeyboardFocus(Qt::FocusReason reason, bool before);

} // namespace pinwell
