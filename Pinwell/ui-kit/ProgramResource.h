#pragma once

#include <QString>
#include <optional>

namespace pinwell {

// The path of the resource `name`.`extension` in `subfolder` of the program's resources, or at
// their top level when the subfolder does not hold it; nothing when neither does. `root` is the
// resource root (":" for the compiled-in resources; a folder on disk works the same way).
std::optional<QString> programResource(const QString& subfolder, const QString& name,
                                       const QString& extension,
                                       const QString& root = QStringLiteral(":"));

} // namespace pinwell
