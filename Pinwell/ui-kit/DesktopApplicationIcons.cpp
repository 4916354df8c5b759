#include "Pinwell/ui-kit/DesktopApplicationIcons.h"

#include <QDir>
#include <QFileInfo>

namespace pinwell {

namespace {

const QStringList iconExtensions = {QStringLiteral("png"), QStringLiteral("svg"),
                                    QStringLiteral("xpm")};

QStringList splitPaths(const QByteArray& value)
{
    QStringList folders;
    for (const QString& part : QString::fromLocal8Bit(value).split(QLatin1Char(':'))) {
        // Relative entries are invalid in these variables and ignored.
        if (QDir::isAbsolutePath(part))
            folders << QDir::cleanPath(part);
    }
    return folders;
}

bool drawable(const QIcon& icon)
{
    return !icon.isNull() && !icon.pixmap(QSize(32, 32)).isNull();
}

std::optional<QIcon> iconFromFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QIcon icon(path);
    if (!drawable(icon))
        return std::nullopt;
    return icon;
}

// The hicolor theme's files and the pixmaps folders, for desktops without an icon theme that
// Qt can read.
std::optional<QIcon> iconFromFallbackFolders(const QString& name, const QString& fileName)
{
    static const QStringList sizes = {
        QStringLiteral("scalable"), QStringLiteral("512x512"), QStringLiteral("256x256"),
        QStringLiteral("128x128"),  QStringLiteral("96x96"),   QStringLiteral("64x64"),
        QStringLiteral("48x48"),    QStringLiteral("32x32"),   QStringLiteral("24x24"),
        QStringLiteral("22x22"),    QStringLiteral("16x16")};
    QIcon icon;
    bool any = false;
    QStringList bases = xdgDataFolders();
    bases.prepend(QDir::homePath() + QStringLiteral("/.icons"));
    for (const QString& base : bases) {
        const QString theme = base.endsWith(QLatin1String("/.icons"))
                                  ? base + QStringLiteral("/hicolor/")
                                  : base + QStringLiteral("/icons/hicolor/");
        for (const QString& size : sizes) {
            for (const QString& extension : iconExtensions) {
                const QString path =
                    theme + size + QStringLiteral("/apps/") + name + QLatin1Char('.') + extension;
                if (QFileInfo(path).isFile()) {
                    icon.addFile(path);
                    any = true;
                }
            }
        }
    }
    if (any && drawable(icon))
        return icon;
    for (const QString& base : xdgDataFolders()) {
        const QString folder = base + QStringLiteral("/pixmaps/");
        if (fileName != name) {
            if (auto found = iconFromFile(folder + fileName))
                return found;
        }
        for (const QString& extension : iconExtensions) {
            if (auto found = iconFromFile(folder + name + QLatin1Char('.') + extension))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace

QStringList xdgDataFolders()
{
    QStringList folders;
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    folders << (QDir::isAbsolutePath(QString::fromLocal8Bit(home))
                    ? QDir::cleanPath(QString::fromLocal8Bit(home))
                    : QDir::homePath() + QStringLiteral("/.local/share"));
    QStringList system = splitPaths(qgetenv("XDG_DATA_DIRS"));
    if (system.isEmpty())
        system = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString& folder : system) {
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

std::optional<QIcon> iconFromIconValue(const QString& value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (QDir::isAbsolutePath(trimmed))
        return iconFromFile(trimmed);
    // A relative path is not an icon name, and must not lead out of the icon folders.
    if (trimmed.contains(QLatin1Char('/')) || trimmed.startsWith(QLatin1Char('.')))
        return std::nullopt;
    QString name = trimmed;
    for (const QString& extension : iconExtensions) {
        if (name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive)) {
            name.chop(extension.size() + 1);
            break;
        }
    }
    const QIcon themed = QIcon::fromTheme(name);
    if (drawable(themed))
        return themed;
    return iconFromFallbackFolders(name, trimmed);
}

std::optional<QIcon> desktopApplicationIcon(const QString& identifier,
                                            const platform::DesktopApplications& applications)
{
    const std::optional<platform::DesktopApplication> application =
        applications.findApplication(identifier);
    if (!application)
        return std::nullopt;
    return iconFromIconValue(application->icon);
}

std::optional<QIcon> genericApplicationIcon()
{
    return iconFromIconValue(QStringLiteral("application-x-executable"));
}

} // namespace pinwell
