#include "Platform/linux/XdgApplications.h"

#include "Platform/AppFolders.h"
#include "Platform/linux/ApplicationIdentity.h"
#include "Platform/linux/DesktopEntries.h"
#include "Platform/linux/DesktopFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>

namespace pinwell::platform {

namespace {

QStringList environmentFolders(const char* variable, const QString& fallback)
{
    QStringList folders;
    const QString value = qEnvironmentVariable(variable);
    for (const QString& folder : (value.isEmpty() ? fallback : value).split(':')) {
        if (QDir::isAbsolutePath(folder))
            folders.append(QDir::cleanPath(folder));
    }
    return folders;
}

bool programExists(const QString& program)
{
    if (QDir::isAbsolutePath(program))
        return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

constexpr qint64 maximumEntryBytes = 1024 * 1024;

} // namespace

std::optional<DesktopApplication> readDesktopApplication(const QString& id, const QString& filePath)
{
    const std::optional<DesktopFile> file = DesktopFile::read(filePath, maximumEntryBytes);
    if (!file || file->value(DesktopFile::entryGroup, "Type") != "Application" ||
        file->isTrue(DesktopFile::entryGroup, "Hidden"))
        return std::nullopt;
    const QString tryExec = file->value(DesktopFile::entryGroup, "TryExec");
    if (!tryExec.isEmpty() && !programExists(tryExec))
        return std::nullopt;
    DesktopApplication app;
    app.id = id;
    app.filePath = filePath;
    app.name = file->value(DesktopFile::entryGroup, "Name");
    app.localizedName = file->localizedValue(DesktopFile::entryGroup, "Name");
    app.icon = file->value(DesktopFile::entryGroup, "Icon");
    app.exec = file->value(DesktopFile::entryGroup, "Exec");
    app.workingDirectory = file->value(DesktopFile::entryGroup, "Path");
    app.terminal = file->isTrue(DesktopFile::entryGroup, "Terminal");
    app.noDisplay = file->isTrue(DesktopFile::entryGroup, "NoDisplay");
    app.mimeTypes = file->list(DesktopFile::entryGroup, "MimeType");
    if (app.name.isEmpty() || app.exec.isEmpty())
        return std::nullopt;
    return app;
}

QStringList XdgApplications::applicationFolders()
{
    QStringList folders{folders::dataHome() + "/applications"};
    for (const QString& folder : environmentFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        folders.append(folder + "/applications");
    folders.removeDuplicates();
    return folders;
}

QStringList XdgApplications::mimeAppsFiles()
{
    QStringList folders{folders::configHome()};
    folders += environmentFolders("XDG_CONFIG_DIRS", "/etc/xdg");
    folders += applicationFolders();
    QStringList desktops;
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':')) {
        if (!desktop.isEmpty() && !desktop.contains('/'))
            desktops.append(desktop.toLower());
    }
    QStringList files;
    for (const QString& folder : folders) {
        for (const QString& desktop : desktops)
            files.append(folder + '/' + desktop + "-mimeapps.list");
        files.append(folder + "/mimeapps.list");
    }
    return files;
}

namespace {

// Each folder, then each entry file below it and its change time; the files of a folder sorted.
QStringList entryFileStamp(const QStringList& folders)
{
    QStringList stamp{DesktopFile::userLanguages().join(':')};
    for (const QString& folder : folders) {
        stamp.append(folder);
        QDirIterator it(folder, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) {
            it.next();
            files.append(it.filePath() + u'\t' +
                         QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch()));
        }
        files.sort();
        stamp += files;
    }
    return stamp;
}

QList<DesktopApplication> readEntries(const QStringList& folders)
{
    QList<DesktopApplication> entries;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        QDirIterator it(folder, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        for (const QString& file : files) {
            QString id = QDir(folder).relativeFilePath(file);
            id.replace('/', '-');
            if (seen.contains(id))
                continue;
            seen.insert(id); // an id hidden or broken in an earlier folder hides later ones too
            if (auto app = readDesktopApplication(id, file))
                entries.append(*app);
        }
    }
    return entries;
}

} // namespace

std::shared_ptr<const XdgApplications::Reading> XdgApplications::reading() const
{
    const QStringList folders = applicationFolders();
    QStringList stamp = entryFileStamp(folders);
    const std::lock_guard lock(m_mutex);
    if (!m_reading || m_reading->stamp != stamp) {
        auto fresh = std::make_shared<Reading>();
        fresh->stamp = std::move(stamp);
        fresh->entries = readEntries(folders);
        fresh->index = std::make_shared<const DesktopEntryIndex>(folders);
        m_reading = std::move(fresh);
    }
    return m_reading;
}

QList<DesktopApplication> XdgApplications::allEntries() const
{
    return reading()->entries;
}

QList<DesktopApplication> XdgApplications::applications() const
{
    QList<DesktopApplication> visible;
    for (const DesktopApplication& app : allEntries()) {
        if (!app.noDisplay)
            visible.append(app);
    }
    return visible;
}

std::optional<DesktopApplication> XdgApplications::application(const QString& applicationId) const
{
    for (const DesktopApplication& app : allEntries()) {
        if (app.isIdentifiedBy(applicationId))
            return app;
    }
    return std::nullopt;
}

namespace {

// The associations of one MIME type in the mimeapps.list files, most important file first.
struct Associations {
    QStringList defaults; // in order of preference, across the files
    QStringList added;
    QSet<QString> removed; // by any file: also hides what the entries themselves declare
};

// An application named in a file is taken unless that file or a more important one removed it
// from the type.
Associations associationsOf(const QString& mimeType, const QList<DesktopFile>& lists)
{
    Associations found;
    QSet<QString> removedSoFar;
    const QByteArray type = mimeType.toUtf8();
    for (const DesktopFile& list : lists) {
        for (const QString& id : list.list("Removed Associations", type.constData()))
            removedSoFar.insert(id);
        for (const QString& id : list.list("Default Applications", type.constData())) {
            if (!removedSoFar.contains(id))
                found.defaults.append(id);
        }
        for (const QString& id : list.list("Added Associations", type.constData())) {
            if (!removedSoFar.contains(id))
                found.added.append(id);
        }
    }
    found.removed = std::move(removedSoFar);
    return found;
}

} // namespace

std::optional<DesktopApplication> XdgApplications::defaultApplication(const QString& mimeType) const
{
    const QList<DesktopApplication> entries = allEntries();
    const auto byId = [&](const QString& id) -> std::optional<DesktopApplication> {
        for (const DesktopApplication& app : entries) {
            if (app.id == id)
                return app;
        }
        return std::nullopt;
    };
    QStringList types{mimeType};
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (type.isValid())
        types += type.allAncestors();
    QList<DesktopFile> lists;
    for (const QString& file : mimeAppsFiles()) {
        if (std::optional<DesktopFile> list = DesktopFile::read(file, maximumEntryBytes))
            lists.append(std::move(*list));
    }
    for (const QString& candidate : types) {
        const Associations associations = associationsOf(candidate, lists);
        for (const QStringList& ids : {associations.defaults, associations.added}) {
            for (const QString& id : ids) {
                if (auto app = byId(id))
                    return app;
            }
        }
        for (const DesktopApplication& app : entries) {
            if (app.mimeTypes.contains(candidate) && !associations.removed.contains(app.id))
                return app;
        }
    }
    return std::nullopt;
}

std::optional<DesktopApplication> XdgApplications::findApplication(const QString& identifier) const
{
    QString id = identifier;
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(int(qstrlen(".desktop")));
    if (id.isEmpty())
        return std::nullopt;
    if (auto found = application(id))
        return found;
    // A window class, the last part of a reverse-DNS id, or a program name.
    const std::shared_ptr<const Reading> read = reading();
    const DesktopEntryIndex& index = *read->index;
    for (const auto& entry :
         {index.byStartupWMClass(id), index.byIdLastComponent(id), index.byExecutable(id)}) {
        if (entry) {
            if (auto found = application(entry->id))
                return found;
        }
    }
    // An identifier the program gives an application of a known role: the first installed
    // application that plays it.
    for (const DesktopApplication& app : applications()) {
        const std::optional<QString> known = knownApplicationIdentifier(app.applicationId());
        if (known && known->compare(id, Qt::CaseInsensitive) == 0)
            return app;
    }
    return std::nullopt;
}

std::optional<DesktopApplication> XdgApplications::applicationInEntry(const QString& filePath) const
{
    // Installed entries are often links into a package's folder; the link is followed here
    // because the entry is only read.
    const QFileInfo info(filePath);
    if (info.suffix() != "desktop" || info.completeBaseName().isEmpty())
        return std::nullopt;
    QFile file(info.canonicalFilePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumEntryBytes)
        return std::nullopt;
    const auto entry = parseDesktopEntry(file.readAll(), info.completeBaseName());
    if (!entry)
        return std::nullopt;
    DesktopApplication app;
    app.id = info.fileName();
    app.filePath = filePath;
    app.name = entry->name;
    app.localizedName = entry->name;
    return app;
}

} // namespace pinwell::platform
