#include "Platform/linux/XdgApplications.h"

#include "Platform/AppFolders.h"
#include "Platform/linux/ApplicationIdentity.h"
#include "Platform/linux/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>

namespace pinwell::platform {

namespace {

QString unescapeValue(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            out += raw[i];
            continue;
        }
        const QChar next = raw[++i];
        if (next == 's')
            out += ' ';
        else if (next == 'n')
            out += '\n';
        else if (next == 't')
            out += '\t';
        else if (next == 'r')
            out += '\r';
        else if (next == '\\')
            out += '\\';
        else
            out.append(QChar('\\')).append(next); // kept for the list and Exec rules
    }
    return out;
}

QStringList splitList(const QString& value)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
            current += ';';
            ++i;
        } else if (value[i] == ';') {
            items.append(std::exchange(current, {}));
        } else {
            current += value[i];
        }
    }
    if (!current.isEmpty())
        items.append(current);
    items.removeAll(QString());
    return items;
}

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

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return {};
    return file.readAll();
}

} // namespace

QString escapeDesktopValue(const QString& value)
{
    QString out;
    for (const QChar c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

DesktopFileGroups parseDesktopFile(const QByteArray& text)
{
    DesktopFileGroups groups;
    QString group;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (group.isEmpty() || equals <= 0)
            continue;
        QHash<QString, QString>& keys = groups[group];
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key))
            keys.insert(key, unescapeValue(line.mid(equals + 1).trimmed()));
    }
    return groups;
}

QString localizedValue(const QHash<QString, QString>& group, const QString& key,
                       const QLocale& locale)
{
    const QString name = locale.name(); // "de_DE"
    for (const QString& tag : {name, name.section('_', 0, 0)}) {
        const auto it = group.find(key + '[' + tag + ']');
        if (it != group.end() && !it->isEmpty())
            return *it;
    }
    return group.value(key);
}

std::optional<DesktopApplication> readDesktopApplication(const QString& id, const QString& filePath,
                                                         const QLocale& locale)
{
    const DesktopFileGroups groups = parseDesktopFile(readSmallFile(filePath));
    const auto entry = groups.find("Desktop Entry");
    if (entry == groups.end())
        return std::nullopt;
    const QHash<QString, QString>& keys = *entry;
    if (keys.value("Type") != "Application" || keys.value("Hidden") == "true")
        return std::nullopt;
    const QString tryExec = keys.value("TryExec");
    if (!tryExec.isEmpty() && !programExists(tryExec))
        return std::nullopt;
    DesktopApplication app;
    app.id = id;
    app.filePath = filePath;
    app.name = keys.value("Name");
    app.localizedName = localizedValue(keys, "Name", locale);
    app.icon = keys.value("Icon");
    app.exec = keys.value("Exec");
    app.workingDirectory = keys.value("Path");
    app.terminal = keys.value("Terminal") == "true";
    app.noDisplay = keys.value("NoDisplay") == "true";
    app.mimeTypes = splitList(keys.value("MimeType"));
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
    QStringList files{folders::configHome() + "/mimeapps.list"};
    for (const QString& folder : environmentFolders("XDG_CONFIG_DIRS", "/etc/xdg"))
        files.append(folder + "/mimeapps.list");
    for (const QString& folder : applicationFolders())
        files.append(folder + "/mimeapps.list");
    return files;
}

namespace {

// Each folder, then each entry file below it and its change time; the files of a folder sorted.
QStringList entryFileStamp(const QStringList& folders, const QLocale& locale)
{
    QStringList stamp{locale.name()};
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

QList<DesktopApplication> readEntries(const QStringList& folders, const QLocale& locale)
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
            if (auto app = readDesktopApplication(id, file, locale))
                entries.append(*app);
        }
    }
    return entries;
}

} // namespace

std::shared_ptr<const XdgApplications::Reading> XdgApplications::reading() const
{
    const QLocale locale;
    const QStringList folders = applicationFolders();
    QStringList stamp = entryFileStamp(folders, locale);
    const std::lock_guard lock(m_mutex);
    if (!m_reading || m_reading->stamp != stamp) {
        auto fresh = std::make_shared<Reading>();
        fresh->stamp = std::move(stamp);
        fresh->entries = readEntries(folders, locale);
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
    QList<DesktopFileGroups> lists;
    for (const QString& file : mimeAppsFiles())
        lists.append(parseDesktopFile(readSmallFile(file)));
    for (const QString& candidate : types) {
        for (const DesktopFileGroups& list : lists) {
            for (const QString& id :
                 splitList(list.value("Default Applications").value(candidate))) {
                if (auto app = byId(id))
                    return app;
            }
        }
        for (const DesktopFileGroups& list : lists) {
            for (const QString& id : splitList(list.value("Added Associations").value(candidate))) {
                if (auto app = byId(id))
                    return app;
            }
        }
        for (const DesktopApplication& app : entries) {
            if (app.mimeTypes.contains(candidate))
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
    const auto entry =
        parseDesktopEntry(readSmallFile(info.canonicalFilePath()), info.completeBaseName(), {});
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
