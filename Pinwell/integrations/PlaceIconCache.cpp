#include "Pinwell/integrations/PlaceIconCache.h"

#include "Platform/AppFolders.h"
#include "Platform/AtomicFile.h"

namespace pinwell {

namespace {

QString defaultDirectory()
{
    // Without a home for user data there is no cache: every key then reads as nothing.
    const QString dataHome = platform::folders::dataHome();
    if (dataHome.isEmpty())
        return {};
    return dataHome + QStringLiteral("/Pinwell/PlaceIcons");
}

std::optional<QByteArray> readIcon(const QString& path)
{
    auto bytes = platform::readFileLimited(path, PlaceIconCache::maxIconBytes);
    if (bytes.isError())
        return std::nullopt;
    return std::move(bytes).value();
}

void writeIcon(const QString& directory, const QString& path, const QByteArray& data)
{
    platform::ensurePrivateFolder(directory);
    (void)platform::writeFileAtomically(path, data);
}

} // namespace

PlaceIconCache::PlaceIconCache() : PlaceIconCache(defaultDirectory())
{
}

PlaceIconCache::PlaceIconCache(QString directory) : m_directory(std::move(directory))
{
}

bool PlaceIconCache::isUsableKey(const QString& key)
{
    if (key.isEmpty() || key.size() > 253 || key.startsWith(QLatin1Char('.')) ||
        key.contains(QLatin1StringView("..")))
        return false;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '-'))
            return false;
    }
    return true;
}

std::optional<QString> PlaceIconCache::fileURL(const QString& key) const
{
    if (m_directory.isEmpty() || !isUsableKey(key))
        return std::nullopt;
    return m_directory + QLatin1Char('/') + key + QStringLiteral(".icon");
}

QCoro::Task<std::optional<QByteArray>> PlaceIconCache::iconData(QString key)
{
    const std::optional<QString> path = fileURL(key);
    if (!path)
        return []() -> QCoro::Task<std::optional<QByteArray>> { co_return std::nullopt; }();
    const QString file = *path;
    return m_actor.run([file] { return readIcon(file); });
}

QCoro::Task<void> PlaceIconCache::storeIconData(QByteArray data, QString key)
{
    const std::optional<QString> path = fileURL(key);
    if (!path || data.size() > maxIconBytes)
        return []() -> QCoro::Task<void> { co_return; }();
    const QString directory = m_directory;
    const QString file = *path;
    return m_actor.run([directory, file, data] { writeIcon(directory, file, data); });
}

} // namespace pinwell
