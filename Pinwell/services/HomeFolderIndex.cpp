#include "Pinwell/services/HomeFolderIndex.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace pinwell {

using item_matching::NameQuery;

namespace {

enum class ItemType { folder, file, other };

ItemType typeOf(int dirFd, const dirent* entry)
{
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return ItemType::other;
        type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_LNK;
    }
    return type == DT_DIR ? ItemType::folder : type == DT_REG ? ItemType::file : ItemType::other;
}

bool isPackageName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 && item_matching::packageExtensions().contains(name.mid(dot + 1).toLower());
}

struct Walker {
    const HomeFolderIndex::Limits& limits;
    HomeFolderIndex::Snapshot& snapshot;
    std::chrono::steady_clock::time_point deadline;
    int examined = 0;

    bool overLimit()
    {
        if (examined >= limits.maxEntries ||
            ((examined & 255) == 0 && std::chrono::steady_clock::now() > deadline))
            snapshot.complete = false;
        return !snapshot.complete;
    }

    void walkFolder(const QByteArray& path, qint32 folderIndex, int depth)
    {
        DIR* dir = ::opendir(path.constData());
        if (!dir)
            return;
        std::vector<std::pair<QByteArray, qint32>> subfolders;
        while (const dirent* item = ::readdir(dir)) {
            if (item->d_name[0] == '.')
                continue; // hidden items, "." and ".." included
            if (overLimit())
                break;
            ++examined;
            const ItemType type = typeOf(::dirfd(dir), item);
            if (type == ItemType::other)
                continue;
            const QString name = QFile::decodeName(item->d_name);
            const bool folder = type == ItemType::folder;
            if (folder &&
                (item_matching::excludedFolderNames().contains(name) || isPackageName(name)))
                continue;
            QString folded = item_matching::foldForSearch(name);
            if (folded == name)
                folded.clear();
            snapshot.entries.push_back({folderIndex, folder, name, std::move(folded)});
            if (folder && depth < limits.maxDepth)
                subfolders.emplace_back(path + '/' + item->d_name,
                                        qint32(snapshot.entries.size() - 1));
        }
        ::closedir(dir);
        for (const auto& [subPath, index] : subfolders) {
            if (overLimit())
                return;
            walkFolder(subPath, index, depth + 1);
        }
    }
};

QString pathOf(const HomeFolderIndex::Snapshot& snapshot, qint32 index)
{
    QStringList components;
    for (qint32 i = index; i >= 0; i = snapshot.entries[size_t(i)].parent)
        components.prepend(snapshot.entries[size_t(i)].name);
    return snapshot.home + '/' + components.join('/');
}

} // namespace

HomeFolderIndex::HomeFolderIndex(QString home, platform::Clock& clock, Limits limits,
                                 std::chrono::seconds lifetime)
    : m_home(std::move(home)), m_limits(limits), m_lifetime(lifetime), m_clock(clock)
{
}

std::shared_ptr<const HomeFolderIndex::Snapshot> HomeFolderIndex::walk(const QString& home,
                                                                       const Limits& limits)
{
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->home = home.endsWith('/') && home.size() > 1 ? home.chopped(1) : home;
    Walker walker{limits, *snapshot, std::chrono::steady_clock::now() + limits.maxTime};
    walker.walkFolder(QFile::encodeName(snapshot->home), -1, 1);
    return snapshot;
}

QStringList HomeFolderIndex::query(const Snapshot& snapshot, const NameQuery& query, int cap)
{
    QStringList paths;
    for (size_t i = 0; i < snapshot.entries.size() && paths.size() < cap; ++i) {
        const Entry& entry = snapshot.entries[i];
        if (query.matches(entry.folded.isEmpty() ? entry.name : entry.folded, entry.isFolder))
            paths.append(pathOf(snapshot, qint32(i)));
    }
    return paths;
}

std::shared_ptr<const HomeFolderIndex::Snapshot> HomeFolderIndex::current(bool* fresh) const
{
    std::lock_guard lock(m_mutex);
    *fresh = m_snapshot && m_clock.monotonic() - m_walkedAt < m_lifetime;
    return m_snapshot;
}

std::shared_ptr<const HomeFolderIndex::Snapshot> HomeFolderIndex::rebuild()
{
    std::lock_guard walking(m_walkMutex);
    bool fresh = false;
    if (auto snapshot = current(&fresh); fresh)
        return snapshot; // another thread walked while this one waited
    auto snapshot = walk(m_home, m_limits);
    std::lock_guard lock(m_mutex);
    m_snapshot = snapshot;
    m_walkedAt = m_clock.monotonic();
    return snapshot;
}

std::optional<QStringList> HomeFolderIndex::search(const NameQuery& query, int cap)
{
    bool fresh = false;
    auto snapshot = current(&fresh);
    if (!fresh) {
        if (SerialQueue::onWorkerThread())
            snapshot = rebuild();
        else
            refreshInBackground();
    }
    if (!snapshot)
        return std::nullopt;
    return HomeFolderIndex::query(*snapshot, query, cap);
}

void HomeFolderIndex::refreshInBackground()
{
    {
        std::lock_guard lock(m_mutex);
        const bool fresh = m_snapshot && m_clock.monotonic() - m_walkedAt < m_lifetime;
        if (fresh || m_refreshQueued)
            return;
        m_refreshQueued = true;
    }
    m_queue.post([this] {
        rebuild();
        std::lock_guard lock(m_mutex);
        m_refreshQueued = false;
    });
}

} // namespace pinwell
