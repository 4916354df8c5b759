#pragma once

#include "Pinwell/services/LeaveItThereItemMatching.h"
#include "Pinwell/services/SerialQueue.h"
#include "Platform/Clock.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace pinwell {

// How far one walk of the home folder goes.
struct HomeFolderLimits {
    int maxDepth = 12;
    int maxEntries = 200'000;
    std::chrono::milliseconds maxTime{3000};
};

// The names of the folders and regular files below the home folder, found by a bounded walk and
// searched in memory: the stand-in for the system's file index. Hidden items, the excluded
// folders, the insides of packages and symbolic links are left out. The walk never runs on the
// calling thread unless that thread is a worker: a search made elsewhere answers from the names
// as last walked (nothing before the first walk) and has the walk redone in the background when
// they are older than `lifetime`.
class HomeFolderIndex {
public:
    using Limits = HomeFolderLimits;

    struct Entry {
        qint32 parent = -1; // index of the folder that holds it; -1 for the home folder's items
        bool isFolder = false;
        QString name;
        QString folded; // empty when the folded name is `name` itself
    };
    struct Snapshot {
        QString home;
        std::vector<Entry> entries;
        bool complete = true; // false when a limit stopped the walk
    };

    HomeFolderIndex(QString home, platform::Clock& clock, Limits limits = {},
                    std::chrono::seconds lifetime = std::chrono::seconds(30));

    // The paths of items matching the query, in walk order, at most `cap` of them; none before
    // the first walk has finished.
    std::optional<QStringList> search(const item_matching::NameQuery& query, int cap);
    // Walks again on the index's own thread unless the names are fresh or a walk is queued.
    void refreshInBackground();

    static std::shared_ptr<const Snapshot> walk(const QString& home, const Limits& limits);
    static QStringList query(const Snapshot& snapshot, const item_matching::NameQuery& query,
                             int cap);

private:
    std::shared_ptr<const Snapshot> current(bool* fresh) const;
    std::shared_ptr<const Snapshot> rebuild();

    const QString m_home;
    const Limits m_limits;
    const std::chrono::nanoseconds m_lifetime;
    platform::Clock& m_clock;
    mutable std::mutex m_mutex;
    std::shared_ptr<const Snapshot> m_snapshot;
    std::chrono::nanoseconds m_walkedAt{0};
    bool m_refreshQueued = false;
    std::mutex m_walkMutex;
    SerialQueue m_queue; // last: its thread stops before the rest goes
};

} // namespace pinwell
