#pragma once

#include "Platform/Actor.h"
#include "Platform/UserFolders.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace pinwell {

namespace platform {
class UserDefaults;
}

// Whether the program may list the user's Downloads, Documents and Desktop folders, which the
// leave-it-there flow searches for named folders and files. Main thread; the probes run on a
// worker thread.
class FolderAccess : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
public:
    enum class Folder { downloads, documents, desktop };
    // `notFound`: the folder does not exist, or the user-dirs file switched it off.
    enum class State { notAsked, allowed, notAllowed, notFound };
    // Tells whether the folder can be listed (allowed, notAllowed or notFound); runs off the main
    // thread.
    using Probe = std::function<State(Folder)>;

    // Set once the user has asked for folder access; the named-item lookup shares it.
    static inline const QString askedKey = QStringLiteral("sandbox.leaveItThere.folderAccessAsked");
    static constexpr Folder allFolders[] = {Folder::downloads, Folder::documents, Folder::desktop};

    FolderAccess(platform::UserDefaults& defaults, Probe probe = defaultProbe,
                 QObject* parent = nullptr);
    ~FolderAccess() override;

    const std::map<Folder, State>& states() const { return m_states; }
    State state(Folder folder) const { return m_states.at(folder); }
    bool isChecking() const { return m_checking; }

    // Starts a check unless one runs.
    void refresh();
    // Records that access was asked for, then checks.
    void requestAccess();
    // Checks only when access was asked for before.
    void refreshIfAsked();
    // Linux has no privacy settings for single folders (the file permissions decide), so there is
    // nothing to open.
    void openPrivacySettings();

    static std::optional<QString> folderURL(Folder folder);
    static QString rawValue(Folder folder);
    // Lists the folder: notFound when it is missing, notAllowed when it cannot be listed.
    static State defaultProbe(Folder folder);

signals:
    void statesChanged();
    void isCheckingChanged();

private:
    static QCoro::Task<void> check(QPointer<FolderAccess> self, Probe probe,
                                   std::shared_ptr<platform::Actor> worker);
    void publish(const std::map<Folder, State>& answers);

    platform::UserDefaults& m_defaults;
    Probe m_probe;
    std::map<Folder, State> m_states;
    bool m_checking = false;
    std::shared_ptr<platform::Actor> m_worker;
};

} // namespace pinwell
