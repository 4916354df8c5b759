#include "DesktopEntries.h"

#include "Platform/DesktopApplications.h"
#include "Platform/linux/DesktopFile.h"
#include "Platform/linux/XdgApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace pinwell::platform {

namespace {

constexpr qint64 maximumEntrySize = 256 * 1024;

// The program's file name from an Exec line: the first word, without folders.
QString executableOf(const QString& exec)
{
    const std::optional<QStringList> words = execWords(exec);
    return words ? QFileInfo(words->first()).fileName() : QString();
}

// The first entry to claim a key keeps it: folders are read in order of precedence.
void addOnce(QHash<QString, int>& index, const QString& key, int entry)
{
    if (!key.isEmpty() && !index.contains(key.toLower()))
        index.insert(key.toLower(), entry);
}

} // namespace

std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& text, const QString& id,
                                              const QString& localeName)
{
    const char* group = DesktopFile::entryGroup;
    const std::optional<DesktopFile> file = DesktopFile::parse(text);
    if (!file || file->value(group, "Type") != QLatin1String("Application") ||
        file->isTrue(group, "Hidden"))
        return std::nullopt;
    DesktopEntry entry;
    entry.id = id;
    entry.name = file->localizedValue(group, "Name", localeName);
    entry.startupWMClass = file->value(group, "StartupWMClass");
    entry.executable = executableOf(file->value(group, "Exec"));
    return entry;
}

QStringList DesktopEntryIndex::applicationFolders()
{
    return XdgApplications::applicationFolders();
}

DesktopEntryIndex::DesktopEntryIndex(QStringList folders, QString localeName)
    : m_folders(std::move(folders)), m_localeName(std::move(localeName))
{
    load();
}

void DesktopEntryIndex::load()
{
    m_entries.clear();
    m_byId.clear();
    m_byWMClass.clear();
    m_byLastComponent.clear();
    m_byExecutable.clear();
    m_folderTimes = folderTimes();
    QSet<QString> seen; // ids already taken by an earlier folder, hidden entries included
    for (const QString& folder : m_folders) {
        const QDir root(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = root.relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(u'/', u'-');
            if (seen.contains(id.toLower()))
                continue;
            seen.insert(id.toLower());
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.size() > maximumEntrySize)
                continue;
            const auto entry = parseDesktopEntry(file.readAll(), id, m_localeName);
            if (!entry)
                continue;
            const int index = int(m_entries.size());
            m_entries.append(*entry);
            addOnce(m_byId, entry->id, index);
            addOnce(m_byWMClass, entry->startupWMClass, index);
            if (entry->id.contains(u'.'))
                addOnce(m_byLastComponent, entry->id.section(u'.', -1), index);
            addOnce(m_byExecutable, entry->executable, index);
        }
    }
}

QList<QDateTime> DesktopEntryIndex::folderTimes() const
{
    QList<QDateTime> times;
    for (const QString& folder : m_folders)
        times.append(QFileInfo(folder).lastModified());
    return times;
}

void DesktopEntryIndex::reloadIfChanged()
{
    if (folderTimes() != m_folderTimes)
        load();
}

std::optional<DesktopEntry> DesktopEntryIndex::find(const QHash<QString, int>& index,
                                                    const QString& key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const auto it = index.constFind(key.toLower());
    if (it == index.constEnd())
        return std::nullopt;
    return m_entries.at(*it);
}

std::optional<DesktopEntry> DesktopEntryIndex::byId(const QString& id) const
{
    return find(m_byId, id);
}

std::optional<DesktopEntry> DesktopEntryIndex::byStartupWMClass(const QString& windowClass) const
{
    return find(m_byWMClass, windowClass);
}

std::optional<DesktopEntry> DesktopEntryIndex::byIdLastComponent(const QString& name) const
{
    return find(m_byLastComponent, name);
}

std::optional<DesktopEntry> DesktopEntryIndex::byExecutable(const QString& name) const
{
    return find(m_byExecutable, name);
}

} // namespace pinwell::platform
