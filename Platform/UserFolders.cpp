#include "Platform/UserFolders.h"

#include "Platform/AppFolders.h"

#include <QDir>
#include <QFile>

namespace pinwell::platform::folders {

namespace {

struct FolderNames {
    const char* variable;
    const char* fallback;
};

FolderNames namesOf(UserFolder folder)
{
    switch (folder) {
    case UserFolder::downloads:
        return {"XDG_DOWNLOAD_DIR", "Downloads"};
    case UserFolder::documents:
        return {"XDG_DOCUMENTS_DIR", "Documents"};
    case UserFolder::desktop:
        break;
    }
    return {"XDG_DESKTOP_DIR", "Desktop"};
}

// The value of `variable` in a user-dirs file: a double-quoted "$HOME/..." or absolute path.
std::optional<QString> readEntry(const QString& file, const QString& variable, const QString& home)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly) || input.size() > 64 * 1024)
        return std::nullopt;
    std::optional<QString> found;
    for (const QByteArray& raw : input.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith('#') || !line.startsWith(variable + '='))
            continue;
        QString value = line.mid(variable.size() + 1);
        if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
            continue;
        value = value.mid(1, value.size() - 2).replace("\\\"", "\"").replace("\\\\", "\\");
        if (value == "$HOME" || value.startsWith("$HOME/"))
            found = home + value.mid(5);
        else if (value.startsWith('/'))
            found = value;
    }
    return found;
}

} // namespace

std::optional<QString> userFolder(UserFolder folder, const QString& home,
                                  const QString& userDirsFile)
{
    const FolderNames names = namesOf(folder);
    const QString path = QDir::cleanPath(
        readEntry(userDirsFile, names.variable, home).value_or(home + '/' + names.fallback));
    if (path == QDir::cleanPath(home))
        return std::nullopt;
    return path;
}

std::optional<QString> userFolder(UserFolder folder)
{
    return userFolder(folder, QDir::homePath(), configHome() + "/user-dirs.dirs");
}

} // namespace pinwell::platform::folders
