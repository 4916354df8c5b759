#pragma once

#include "Pinwell/language-engine/LeaveItThereApp.h"
#include "Pinwell/language-engine/LeaveItThereItemKind.h"
#include "Pinwell/language-engine/LeaveItThereItemLookup.h"
#include "Pinwell/services/LeaveItThereItemMatching.h"
#include "Pinwell/services/SerialQueue.h"
#include "Platform/Clock.h"
#include "Platform/DesktopApplications.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <mutex>
#include <optional>

namespace pinwell {

namespace platform {
class FileBookmarks;
class UserDefaults;
class Workspace;
} // namespace platform

// The applications a leave-it-there sentence may name: the running applications, the desktop's
// file manager and the installed applications (each desktop entry under its name in the user's
// language, its desktop-file id and its untranslated name), the program itself left out, each
// (name, identifier) pair once. Touches the file system; keeps no state.
QList<LeaveItThereApp>
listLeaveItThereApplications(const platform::Workspace* workspace,
                             const platform::DesktopApplications& applications);

// How the leave-it-there flow finds a folder or file by name.
class LeaveItThereItemFinding {
public:
    using Completion = std::function<void()>;
    virtual ~LeaveItThereItemFinding() = default;
    // The answer for a name; none while a background search for it runs. With `wait` the search
    // runs before answering. The completion of a call that queued a search runs on the finder's
    // own thread once the answer is stored.
    virtual std::optional<LeaveItThereItemLookup>
    lookup(const QString& name, LeaveItThereItemKind kind, bool wait, Completion completion) = 0;
    // Lists the user's folders once per installation; true when this call started it.
    virtual bool requestAccessIfNeeded(Completion completion) = 0;
};

// Finds folders and files by name: a search of the home folder plus a shallow listing of the
// Downloads, Documents and Desktop folders, a name match, a ranking by depth and a description
// of the winner. Answers are kept for `lifetime`; searches without `wait` run one at a time on a
// thread of the finder's own. A search with `wait` on any other thread reads nothing from disk: it
// answers from the index and the listing as they stand and has them refreshed in the background
// (an answer given before they were ready is not kept). Safe to call from any thread.
class LeaveItThereItems final : public LeaveItThereItemFinding {
public:
    struct Listed {
        QString path;
        LeaveItThereItemKind kind = LeaveItThereItemKind::file;
        bool operator==(const Listed&) const = default;
    };

    struct Dependencies {
        // None while the search cannot answer yet (its index is still being built).
        std::function<std::optional<QStringList>(const QString& name, LeaveItThereItemKind kind)>
            search;
        std::function<std::optional<LeaveItThereTarget>(const QString& path,
                                                        LeaveItThereItemKind kind)>
            describe;
        std::function<QList<Listed>()> access;
        std::function<bool()> remembered;
        std::function<void()> remember;
        // The leave-it-there parser's normalisation of names.
        item_matching::Normalize normalize;
    };

    static constexpr int searchCap = 2000;
    static constexpr int listingCap = 20'000;

    LeaveItThereItems(Dependencies dependencies, QString home, platform::Clock& clock,
                      std::chrono::seconds lifetime = std::chrono::seconds(30));
    ~LeaveItThereItems() override;

    // The finder over this machine: the home-folder index, the user folders, the file identities
    // of `files` and the default applications of `applications` (both must outlive the finder),
    // the folder-access flag in `defaults`, and the program's `clock`.
    static std::unique_ptr<LeaveItThereItems>
    makeStandard(item_matching::Normalize normalize, platform::UserDefaults& defaults,
                 const platform::FileBookmarks& files,
                 const platform::DesktopApplications& applications, platform::Clock& clock);

    std::optional<LeaveItThereItemLookup> lookup(const QString& name, LeaveItThereItemKind kind,
                                                 bool wait, Completion completion) override;
    bool requestAccessIfNeeded(Completion completion) override;

    // The standard implementations, public for tests.
    static QList<Listed> listUserFolders();
    static QList<Listed> listFolder(const QString& folder, int depth, int cap);
    static std::optional<LeaveItThereTarget>
    describeItem(const QString& path, LeaveItThereItemKind kind,
                 const platform::FileBookmarks& files,
                 const platform::DesktopApplications& applications);

private:
    struct Answer {
        LeaveItThereItemLookup lookup;
        std::chrono::nanoseconds readAt;
    };

    QString cacheKey(const QString& name, LeaveItThereItemKind kind) const;
    // The answer, and whether every source could take part (an answer given before the index or
    // the listing was ready is not kept).
    std::pair<LeaveItThereItemLookup, bool> searchNow(const QString& name,
                                                      LeaveItThereItemKind kind);
    std::optional<QStringList> listedPaths(LeaveItThereItemKind kind);
    bool isFresh(std::chrono::nanoseconds readAt) const;

    const Dependencies m_dependencies;
    const QString m_home;
    platform::Clock& m_clock;
    const std::chrono::nanoseconds m_lifetime;

    std::mutex m_mutex; // guards the members below
    bool m_accessRequested = false;
    std::optional<std::pair<QList<Listed>, std::chrono::nanoseconds>> m_listed;
    bool m_listingQueued = false;
    QHash<QString, Answer> m_answers;
    QSet<QString> m_pending;

    SerialQueue m_queue; // last: its thread stops before the rest goes
};

} // namespace pinwell
