#pragma once

#include <QString>
#include <optional>

namespace pinwell::platform::folders {

enum class UserFolder { downloads, documents, desktop };

// The user's Downloads, Documents or Desktop folder as the XDG user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs) names it ("$HOME/..." or an absolute path), else the
// usual English name in the home folder. None when the file points the folder at the home folder
// itself, which is how a user switches that folder off.
std::optional<QString> userFolder(UserFolder folder);
std::optional<QString> userFolder(UserFolder folder, const QString& home,
                                  const QString& userDirsFile);

} // namespace pinwell::platform::folders
