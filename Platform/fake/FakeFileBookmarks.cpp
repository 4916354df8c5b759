#include "Platform/fake/FakeFileBookmarks.h"

namespace pinwell::platform {

void FakeFileBookmarks::put(const FileResourceValues& values, bool readable)
{
    QMutexLocker lock(&m_mutex);
    m_items[values.path] = Item{values, readable};
}

void FakeFileBookmarks::putFile(const QString& path, quint64 inode, qint64 birthTime,
                                qint64 modificationTime)
{
    FileResourceValues values;
    values.path = path;
    values.fileIdentifier = QVariant::fromValue<quint64>(inode);
    values.volumeUUID = volume();
    values.isAliasFile = false;
    values.isSymbolicLink = false;
    values.kind = FileKind::regular;
    values.birthTime = birthTime;
    values.modificationTime = modificationTime;
    put(values);
}

void FakeFileBookmarks::remove(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_items.erase(path);
}

void FakeFileBookmarks::move(const QString& from, const QString& to)
{
    QMutexLocker lock(&m_mutex);
    auto node = m_items.extract(from);
    if (node.empty())
        return;
    node.key() = to;
    node.mapped().values.path = to;
    m_items.insert_or_assign(to, std::move(node.mapped()));
}

void FakeFileBookmarks::setReadable(const QString& path, bool readable)
{
    QMutexLocker lock(&m_mutex);
    if (auto it = m_items.find(path); it != m_items.end())
        it->second.readable = readable;
}

void FakeFileBookmarks::setVolumeSupportsPersistentObjectIDs(bool supported)
{
    QMutexLocker lock(&m_mutex);
    m_persistentIDs = supported;
}

void FakeFileBookmarks::setBookmarkCreationError(std::optional<QString> error)
{
    QMutexLocker lock(&m_mutex);
    m_creationError = std::move(error);
}

void FakeFileBookmarks::setResolutionFails(bool fails)
{
    QMutexLocker lock(&m_mutex);
    m_resolutionFails = fails;
}

void FakeFileBookmarks::setBookmarkValues(const QByteArray& data, const FileResourceValues& values)
{
    QMutexLocker lock(&m_mutex);
    m_bookmarks[data] = values;
}

int FakeFileBookmarks::startCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_starts;
}

int FakeFileBookmarks::stopCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_stops;
}

std::optional<FileResourceValues> FakeFileBookmarks::resourceValues(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    if (auto it = m_items.find(path); it != m_items.end())
        return it->second.values;
    return std::nullopt;
}

bool FakeFileBookmarks::volumeSupportsPersistentObjectIDs(const QString&) const
{
    QMutexLocker lock(&m_mutex);
    return m_persistentIDs;
}

Result<QByteArray, QString> FakeFileBookmarks::createBookmark(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    if (m_creationError)
        return fail(*m_creationError);
    const auto it = m_items.find(path);
    if (it == m_items.end())
        return fail(QStringLiteral("No such file."));
    const QByteArray token = "fake-bookmark:" + QByteArray::number(m_bookmarks.size() + 1);
    m_bookmarks[token] = it->second.values;
    return ok(token);
}

std::optional<FileResourceValues>
FakeFileBookmarks::resourceValuesFromBookmark(const QByteArray& data) const
{
    QMutexLocker lock(&m_mutex);
    if (auto it = m_bookmarks.find(data); it != m_bookmarks.end())
        return it->second;
    return std::nullopt;
}

std::optional<BookmarkResolution> FakeFileBookmarks::resolveBookmark(const QByteArray& data) const
{
    QMutexLocker lock(&m_mutex);
    const auto recorded = m_bookmarks.find(data);
    if (m_resolutionFails || recorded == m_bookmarks.end())
        return std::nullopt;
    const FileResourceValues& values = recorded->second;
    for (const auto& [path, item] : m_items) {
        if (values.fileIdentifier.isValid() &&
            item.values.fileIdentifier == values.fileIdentifier &&
            item.values.birthTime == values.birthTime)
            return BookmarkResolution{path, path != values.path};
    }
    return BookmarkResolution{values.path, false};
}

bool FakeFileBookmarks::startAccessing(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_items.find(path);
    if (it != m_items.end() && !it->second.readable)
        return false;
    ++m_starts;
    return true;
}

void FakeFileBookmarks::stopAccessing(const QString&) const
{
    QMutexLocker lock(&m_mutex);
    ++m_stops;
}

bool FakeFileBookmarks::fileExists(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    return m_items.count(path) > 0;
}

} // namespace pinwell::platform
