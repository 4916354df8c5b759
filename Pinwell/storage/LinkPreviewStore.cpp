#include "LinkPreviewStore.h"

#include "Platform/AppFolders.h"

namespace pinwell {

using platform::ok;

LinkPreviewStore::LinkPreviewStore(std::optional<QString> directory, qint64 budget)
    : m_folder(directory.value_or(defaultDirectory()), budget)
{
}

LinkPreviewStore::~LinkPreviewStore() = default;

QString LinkPreviewStore::defaultDirectory()
{
    return platform::folders::dataHome() + "/Pinwell/LinkPreviews";
}

QCoro::Task<platform::Result<SnapshotMap, FileError>>
LinkPreviewStore::loadSnapshots(StorageResult<QList<Continuation>> cueLoad)
{
    return m_actor.run(
        [folder = &m_folder,
         cueLoad = std::move(cueLoad)]() -> platform::Result<SnapshotMap, FileError> {
            // Without the whole cue list nothing can be told apart from a preview that is wanted.
            if (!cueLoad)
                return ok(SnapshotMap{});
            return folder->loadSnapshots(cueLoad.value());
        });
}

QCoro::Task<platform::Status<FileError>> LinkPreviewStore::save(LinkPreviewSnapshot snapshot)
{
    return m_actor.run(
        [folder = &m_folder, snapshot = std::move(snapshot)] { return folder->save(snapshot); });
}

QCoro::Task<platform::Status<FileError>> LinkPreviewStore::removeSnapshot(QUuid cueID)
{
    return m_actor.run([folder = &m_folder, cueID] { return folder->removeSnapshot(cueID); });
}

QCoro::Task<platform::Status<FileError>> LinkPreviewStore::removeAll()
{
    return m_actor.run([folder = &m_folder] { return folder->removeAll(); });
}

} // namespace pinwell
