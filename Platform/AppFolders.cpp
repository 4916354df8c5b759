#include "AppFolders.h"

#include "Platform/AtomicFile.h"

#include <QDir>

namespace pinwell::platform::folders {

namespace {

QString xdgFolder(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + "/" + fallback;
}

} // namespace

QString dataHome()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

QString configHome()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

QString cacheHome()
{
    return xdgFolder("XDG_CACHE_HOME", ".cache");
}

QString applicationSupport()
{
    const QString path = dataHome() + "/Pinwell";
    return ensurePrivateFolder(path) ? path : QString();
}

QString defaultsFile()
{
    return configHome() + "/Pinwell/defaults.json";
}

QString autostartFolder()
{
    return configHome() + "/autostart";
}

} // namespace pinwell::platform::folders
