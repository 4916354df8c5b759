#pragma once

#include <QString>
#include <optional>

namespace pinwell::platform {

// The program's own application identifier (its desktop-file id), none when it has not been
// set. Windows of the program itself are reported with this identifier.
std::optional<QString> ownApplicationId();

} // namespace pinwell::platform
