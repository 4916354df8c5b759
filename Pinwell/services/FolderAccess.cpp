#include "Pinwell/services/FolderAccess.h"

#include "Platform/UserDefaults.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>

namespace pinwell {

FolderAccess::FolderAccess(platform::UserDefaults& defaults, Probe probe, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_probe(std::move(probe)),
      m_worker(std::make_shared<platform::Actor>())
{
    for (Folder folder : allFolders)
        m_states[folder] = State::notAsked;
}

FolderAccess::~FolderAccess() = default;

void FolderAccess::refresh()
{
    if (m_checking)
        return;
    m_checking = true;
    emit isCheckingChanged();
    check(QPointer(this), m_probe, m_worker);
}

void FolderAccess::requestAccess()
{
    m_defaults.setBool(askedKey, true);
    refresh();
}

void FolderAccess::refreshIfAsked()
{
    if (m_defaults.boolValue(askedKey).value_or(false))
        refresh();
}

void FolderAccess::openPrivacySettings()
{
}

QCoro::Task<void> FolderAccess::check(QPointer<FolderAccess> self, Probe probe,
                                      std::shared_ptr<platform::Actor> worker)
{
    auto probeAll = [probe] {
        std::map<Folder, State> results;
        for (Folder folder : allFolders)
            results[folder] = probe(folder);
        return results;
    };
    const std::map<Folder, State> answers = co_await worker->run(std::move(probeAll));
    if (self)
        self->publish(answers);
}

void FolderAccess::publish(const std::map<Folder, State>& answers)
{
    for (const auto& [folder, state] : answers) {
        if (std::exchange(m_states[folder], state) != state)
            emit statesChanged();
    }
    m_checking = false;
    emit isCheckingChanged();
}

std::optional<QString> FolderAccess::folderURL(Folder folder)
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

QString FolderAccess::rawValue(Folder folder)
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

FolderAccess::State FolderAccess::defaultProbe(Folder folder)
{
    const auto path = folderURL(folder);
    if (!path)
        return State::notFound;
    DIR* dir = ::opendir(QFile::encodeName(*path).constData());
    if (!dir)
        return errno == ENOENT || errno == ENOTDIR ? State::notFound : State::notAllowed;
    ::closedir(dir);
    return State::allowed;
}

} // namespace pinwell
