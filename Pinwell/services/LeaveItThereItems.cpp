#include "Pinwell/services/LeaveItThereItems.h"

#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/services/FolderAccess.h"
#include "Pinwell/services/HomeFolderIndex.h"
#include "Platform/OwnApplicationId.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserFolders.h"
#include "Platform/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace pinwell {

namespace {

struct ApplicationList {
    QList<LeaveItThereApp> apps;
    QSet<QString> seen;
    QString own;

    void add(QString name, const QString& applicationId)
    {
        if (applicationId.isEmpty() || applicationId.toLower() == own)
            return;
        name = name.trimmed();
        if (name.toLower().endsWith(".app"))
            name.chop(4);
        if (name.isEmpty())
            return;
        const QString key = name.toLower() + QChar(0) + applicationId.toLower();
        if (seen.contains(key))
            return;
        seen.insert(key);
        apps.append({name, applicationId});
    }
    // The entry's own name comes first: a place left under any of its names stores that one.
    void addEntry(const platform::DesktopApplication& app)
    {
        const QString id = app.applicationId();
        add(app.localizedName, id);
        add(app.id.endsWith(".desktop") ? app.id.chopped(8) : app.id, id);
        add(app.name, id);
    }
};

bool isPackageFolderName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 && item_matching::packageExtensions().contains(name.mid(dot + 1).toLower());
}

void listInto(const QString& folder, int depth, int cap, QList<LeaveItThereItems::Listed>& out)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    QList<std::pair<QString, bool>> items; // path, is a folder
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString path = folder + '/' + QFile::decodeName(entry->d_name);
        if (S_ISREG(info.st_mode))
            items.append({path, false});
        else if (S_ISDIR(info.st_mode))
            items.append({path, true});
    }
    ::closedir(dir);
    for (const auto& [path, isFolder] : items) {
        if (!isFolder) {
            out.append({path, LeaveItThereItemKind::file});
            continue;
        }
        if (isPackageFolderName(QFileInfo(path).fileName()))
            continue;
        out.append({path, LeaveItThereItemKind::folder});
        if (depth >= 2 && out.size() < cap)
            listInto(path, depth - 1, cap, out);
    }
}

} // namespace

QList<LeaveItThereApp>
listLeaveItThereApplications(const platform::Workspace* workspace,
                             const platform::DesktopApplications& applications)
{
    ApplicationList list;
    list.own = platform::ownApplicationId().value_or(QString()).toLower();
    if (workspace) {
        for (const platform::RunningApplication& app : workspace->runningApplications()) {
            if (app.localizedName && app.applicationId)
                list.add(*app.localizedName, *app.applicationId);
        }
    }
    const QList<platform::DesktopApplication> installed = applications.applications();
    for (const platform::DesktopApplication& app : installed) {
        if (app.applicationId() == fileManagerApplicationId()) {
            list.addEntry(app);
            break;
        }
    }
    for (const platform::DesktopApplication& app : installed)
        list.addEntry(app);
    return list.apps;
}

LeaveItThereItems::LeaveItThereItems(Dependencies dependencies, QString home,
                                     platform::Clock& clock, std::chrono::seconds lifetime)
    : m_dependencies(std::move(dependencies)), m_home(std::move(home)), m_clock(clock),
      m_lifetime(lifetime)
{
}

LeaveItThereItems::~LeaveItThereItems() = default;

std::unique_ptr<LeaveItThereItems> LeaveItThereItems::makeStandard(
    item_matching::Normalize normalize, platform::UserDefaults& defaults,
    const platform::FileBookmarks& files, const platform::DesktopApplications& applications,
    platform::Clock& clock)
{
    const QString home = QDir::homePath();
    auto index = std::make_shared<HomeFolderIndex>(home, clock);
    index->refreshInBackground();
    Dependencies d;
    d.search = [index](const QString& name, LeaveItThereItemKind kind) {
        const auto query = item_matching::searchQuery(name, kind);
        return query ? index->search(*query, searchCap) : std::optional(QStringList());
    };
    d.describe = [&files, &applications](const QString& path, LeaveItThereItemKind kind) {
        return describeItem(path, kind, files, applications);
    };
    d.access = [] { return listUserFolders(); };
    platform::UserDefaults* store = &defaults;
    d.remembered = [store] { return store->boolValue(FolderAccess::askedKey).value_or(false); };
    d.remember = [store] { store->setBool(FolderAccess::askedKey, true); };
    d.normalize = std::move(normalize);
    return std::make_unique<LeaveItThereItems>(std::move(d), home, clock);
}

QList<LeaveItThereItems::Listed> LeaveItThereItems::listFolder(const QString& folder, int depth,
                                                               int cap)
{
    QList<Listed> items;
    listInto(folder, depth, cap, items);
    return items;
}

QList<LeaveItThereItems::Listed> LeaveItThereItems::listUserFolders()
{
    using platform::folders::UserFolder;
    QList<Listed> items;
    for (UserFolder folder : {UserFolder::downloads, UserFolder::documents, UserFolder::desktop}) {
        if (const auto path = platform::folders::userFolder(folder))
            listInto(*path, 2, listingCap, items);
    }
    return items;
}

std::optional<LeaveItThereTarget>
LeaveItThereItems::describeItem(const QString& path, LeaveItThereItemKind kind,
                                const platform::FileBookmarks& files,
                                const platform::DesktopApplications& applications)
{
    const QFileInfo info(path);
    if (kind == LeaveItThereItemKind::folder) {
        if (!info.isDir())
            return std::nullopt;
        const QString url = QUrl::fromLocalFile(path.endsWith('/') ? path : path + '/')
                                .toString(QUrl::FullyEncoded);
        return LeaveItThereTarget{LeaveItThereTarget::Folder{info.fileName(), url}};
    }
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    const QUrl url = QUrl::fromLocalFile(path);
    const auto identity = FileBookmarkService::fileIdentity(url, files);
    if (!identity)
        return std::nullopt;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    const auto application = applications.defaultApplication(type.name());
    if (!application || application->applicationId().isEmpty())
        return std::nullopt;
    QString name = application->localizedName;
    if (name.toLower().endsWith(".app"))
        name.chop(4);
    return LeaveItThereTarget{LeaveItThereTarget::File{
        info.fileName(), url.toString(QUrl::FullyEncoded),
        LeaveItThereApp{name, application->applicationId()}, identity.value()}};
}

QString LeaveItThereItems::cacheKey(const QString& name, LeaveItThereItemKind kind) const
{
    return rawValue(kind) + QChar(0) + m_dependencies.normalize(name);
}

bool LeaveItThereItems::isFresh(std::chrono::nanoseconds readAt) const
{
    return m_clock.monotonic() - readAt < m_lifetime;
}

std::optional<LeaveItThereItemLookup> LeaveItThereItems::lookup(const QString& name,
                                                                LeaveItThereItemKind kind,
                                                                bool wait, Completion completion)
{
    const QString key = cacheKey(name, kind);
    {
        std::lock_guard lock(m_mutex);
        const auto answer = m_answers.constFind(key);
        if (answer != m_answers.constEnd() && isFresh(answer->readAt))
            return answer->lookup;
    }
    if (wait) {
        const auto [answer, complete] = searchNow(name, kind);
        if (complete) {
            std::lock_guard lock(m_mutex);
            m_answers.insert(key, {answer, m_clock.monotonic()});
        }
        return answer;
    }
    bool queue = false;
    {
        std::lock_guard lock(m_mutex);
        queue = !m_pending.contains(key);
        m_pending.insert(key);
    }
    if (queue) {
        m_queue.post([this, name, kind, key, completion = std::move(completion)] {
            const LeaveItThereItemLookup answer = searchNow(name, kind).first;
            {
                std::lock_guard lock(m_mutex);
                m_answers.insert(key, {answer, m_clock.monotonic()});
            }
            {
                std::lock_guard lock(m_mutex);
                m_pending.remove(key);
            }
            if (completion)
                completion();
        });
    }
    return std::nullopt;
}

bool LeaveItThereItems::requestAccessIfNeeded(Completion completion)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_accessRequested || m_dependencies.remembered())
            return false;
        m_accessRequested = true;
    }
    m_dependencies.remember();
    m_queue.post([this, completion = std::move(completion)] {
        QList<Listed> items = m_dependencies.access();
        {
            std::lock_guard lock(m_mutex);
            m_listed = std::pair{std::move(items), m_clock.monotonic()};
            m_answers.clear();
        }
        if (completion)
            completion();
    });
    return true;
}

std::pair<LeaveItThereItemLookup, bool> LeaveItThereItems::searchNow(const QString& name,
                                                                     LeaveItThereItemKind kind)
{
    const std::optional<QStringList> hits = m_dependencies.search(name, kind);
    if (hits && hits->size() >= searchCap)
        return {LeaveItThereItemLookup::several(), true};
    const std::optional<QStringList> listed = listedPaths(kind);
    const bool complete = hits && listed;
    const QStringList candidates = hits.value_or(QStringList()) + listed.value_or(QStringList());
    const QStringList matches =
        item_matching::matchingPaths(candidates, name, kind, m_dependencies.normalize);
    const item_matching::BestPath best = item_matching::pickBest(matches, m_home);
    switch (best.kind) {
    case item_matching::BestPath::Kind::none:
        return {LeaveItThereItemLookup::none(), complete};
    case item_matching::BestPath::Kind::several:
        return {LeaveItThereItemLookup::several(), complete};
    case item_matching::BestPath::Kind::one:
        break;
    }
    if (auto target = m_dependencies.describe(best.path, kind))
        return {LeaveItThereItemLookup::found(std::move(*target)), complete};
    return {LeaveItThereItemLookup::none(), complete};
}

// The user-folder listing, read again once older than the lifetime. Off the finder's own thread
// the listing is never read from disk: the last one answers and a fresh one is queued.
std::optional<QStringList> LeaveItThereItems::listedPaths(LeaveItThereItemKind kind)
{
    const auto pathsOf = [kind](const QList<Listed>& items) {
        QStringList paths;
        for (const Listed& item : items) {
            if (item.kind == kind)
                paths.append(item.path);
        }
        return paths;
    };
    {
        std::lock_guard lock(m_mutex);
        if (!m_accessRequested && !m_dependencies.remembered())
            return QStringList();
        if (m_listed && isFresh(m_listed->second))
            return pathsOf(m_listed->first);
        if (!SerialQueue::onWorkerThread()) {
            if (!m_listingQueued) {
                m_listingQueued = true;
                m_queue.post([this] {
                    QList<Listed> items = m_dependencies.access();
                    std::lock_guard relock(m_mutex);
                    m_listed = std::pair{std::move(items), m_clock.monotonic()};
                    m_listingQueued = false;
                });
            }
            return m_listed ? std::optional(pathsOf(m_listed->first)) : std::nullopt;
        }
    }
    QList<Listed> items = m_dependencies.access();
    std::lock_guard lock(m_mutex);
    m_listed = std::pair{items, m_clock.monotonic()};
    return pathsOf(items);
}

} // namespace pinwell
