#include "Pinwell/services/SandboxFolderAccess.h"

#include "Platform/UserDefaults.h"

#include <QFile>
#include <dirent.h>

namespace pinwell {

SandboxFolderAccess::SandboxFolderAccess(platform::UserDefaults& defaults, Probe probe,
                                         QObject* parent)
    : QObject(parent), m_defaults(defaults), m_probe(std::move(probe)),
      m_worker(std::make_shared<platform::Actor>())
{
    for (Folder folder : allFolders)
        m_states[folder] = State::notAsked;
}

SandboxFolderAccess::~SandboxFolderAccess() = default;

SandboxFolderAccess& SandboxFolderAccess::shared()
{
    static SandboxFolderAccess* instance =
        new SandboxFolderAccess(platform::UserDefaults::standard());
    return *instance;
}

void SandboxFolderAccess::refresh()
{
    if (m_checking)
        return;
    m_checking = true;
    emit isCheckingChanged();
    check(QPointer(this), m_probe, m_worker);
}

void SandboxFolderAccess::requestAccess()
{
    m_defaults.setBool(askedKey, true);
    refresh();
}

void SandboxFolderAccess::refreshIfAsked()
{
    if (m_defaults.boolValue(askedKey).value_or(false))
        refresh();
}

void SandboxFolderAccess::openPrivacySettings()
{
}

QCoro::Task<void> SandboxFolderAccess::check(QPointer<SandboxFolderAccess> self, Probe probe,
                                             std::shared_ptr<platform::Actor> worker)
{
    const std::map<Folder, bool> answers = co_await worker->run([probe] {
        std::map<Folder, bool> results;
        for (Folder folder : allFolders)
            results[folder] = probe(folder);
        return results;
    });
    if (self)
        self->publish(answers);
}

void SandboxFolderAccess::publish(const std::map<Folder, bool>& answers)
{
    for (const auto& [folder, allowed] : answers) {
        const State state = allowed ? State::allowed : State::notAllowed;
        if (std::exchange(m_states[folder], state) != state)
            emit statesChanged();
    }
    m_checking = false;
    emit isCheckingChanged();
}

std::optional<QString> SandboxFolderAccess::folderURL(Folder folder)
{
    using platform::folders::UserFolder;
    switch (folder) {
    case Folder::downloads:
        return platform::folders::userFolder(UserFolder::downloads);
    case Folder::documents:
        return platform::folders::userFolder(UserFolder::documents);
    case Folder::desktop:
        break;
    }
    return platform::folders::userFolder(UserFolder::desktop);
}

QString SandboxFolderAccess::rawValue(Folder folder)
{
    switch (folder) {
    case Folder::downloads:
        return "downloads";
    case Folder::documents:
        return "documents";
    case Folder::desktop:
        break;
    }
    return "desktop";
}

bool SandboxFolderAccess::defaultProbe(Folder folder)
{
    const auto path = folderURL(folder);
    if (!path)
        return false;
    DIR* dir = ::opendir(QFile::encodeName(*path).constData());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

} // namespace pinwell
