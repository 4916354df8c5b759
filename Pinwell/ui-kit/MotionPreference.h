#pragma once

namespace pinwell {

// Whether the desktop asks for less motion. Controls read it when they are made; false until the
// program learns otherwise from the desktop.
bool systemReducesMotion();
void setSystemReducesMotion(bool reduce);

} // namespace pinwell
