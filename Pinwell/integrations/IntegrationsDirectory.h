#pragma once

#include <QString>
#include <optional>

namespace pinwell {

// The folder "Integrations" inside the program's data folder, which holds the files that the
// external launcher reads. None when the data folder cannot be located.
std::optional<QString> integrationsDirectory();

} // namespace pinwell
