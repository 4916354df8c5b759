#include "Pinwell/ui-kit/DesktopApplicationIcons.h"

#include "Pinwell/storage/DesktopEntry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace pinwell {

namespace {

constexpr qint64 maxEntryBytes = 256 * 1024;
// Bounds the walk over every entry when looking for a window class.
constexpr int maxScannedEntries = 5000;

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

std::optional<QHash<QString, QString>> readEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxEntryBytes)
        return std::nullopt;
    return storage::desktopEntryGroup(file.read(maxEntryBytes));
}

bool isShownApplication(const QHash<QString, QString>& entry)
{
    return entry.value(QStringLiteral("Type")) == QLatin1String("Application") &&
           entry.value(QStringLiteral("Hidden"))
                   .compare(QLatin1String("true"), Qt::CaseInsensitive) != 0;
}

// Calls `visit` with the desktop-file id and path of every entry under the application folders,
// in precedence order, until it answers true.
void forEachEntry(const std::function<bool(const QString& id, const QString& path)>& visit)
{
    int scanned = 0;
    for (const QString& data : xdgDataFolders()) {
        const QString folder = data + QStringLiteral("/applications");
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            if (++scanned > maxScannedEntries)
                return;
            const QString path = it.next();
            QString id = QDir(folder).relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (visit(id, path))
                return;
        }
    }
}

std::optional<QString> entryById(const QString& id)
{
    // The common case first: the entry directly in an applications folder.
    for (const QString& data : xdgDataFolders()) {
        const QString path =
            data + QStringLiteral("/applications/") + id + QStringLiteral(".desktop");
        if (QFileInfo(path).isFile())
            return path;
    }
    // Then entries in subfolders, and ids that differ only in case.
    std::optional<QString> exact;
    std::optional<QString> ignoringCase;
    forEachEntry([&](const QString& candidate, const QString& path) {
        if (candidate == id) {
            exact = path;
            return true;
        }
        if (!ignoringCase && candidate.compare(id, Qt::CaseInsensitive) == 0)
            ignoringCase = path;
        return false;
    });
    return exact ? exact : ignoringCase;
}

std::optional<QString> entryByWindowClass(const QString& windowClass)
{
    std::optional<QString> found;
    forEachEntry([&](const QString&, const QString& path) {
        const auto entry = readEntry(path);
        if (!entry || entry->value(QStringLiteral("StartupWMClass"))
                              .compare(windowClass, Qt::CaseInsensitive) != 0)
            return false;
        found = path;
        return true;
    });
    return found;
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

std::optional<QString> desktopEntryPath(const QString& identifier)
{
    QString id = identifier;
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(int(qstrlen(".desktop")));
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return std::nullopt;
    if (auto found = entryById(id))
        return found;
    return entryByWindowClass(id);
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

std::optional<QIcon> desktopApplicationIcon(const QString& identifier)
{
    const std::optional<QString> path = desktopEntryPath(identifier);
    if (!path)
        return std::nullopt;
    const auto entry = readEntry(*path);
    if (!entry || !isShownApplication(*entry))
        return std::nullopt;
    return iconFromIconValue(entry->value(QStringLiteral("Icon")));
}

std::optional<QIcon> genericApplicationIcon()
{
    return iconFromIconValue(QStringLiteral("application-x-executable"));
}

} // namespace pinwell
