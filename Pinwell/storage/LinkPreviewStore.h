#pragma once

#include "Pinwell/storage/LinkPreviewFolder.h"
#include "Pinwell/storage/LinkPreviewStoring.h"
#include "Platform/Actor.h"

#include <optional>

namespace pinwell {

// The program's link-preview store: the folder "LinkPreviews" in the Application Support
// folder (0700, files 0600), worked on one call at a time on a worker thread of its own.
class LinkPreviewStore final : public LinkPreviewStoring {
public:
    // Without a folder, the one in the Application Support folder. Touches no file.
    explicit LinkPreviewStore(std::optional<QString> directory = std::nullopt,
                              qint64 budget = LinkPreviewFolder::defaultBudget);
    ~LinkPreviewStore() override;

    static QString defaultDirectory();
    const QString& directory() const { return m_folder.directory(); }

    QCoro::Task<platform::Result<SnapshotMap, FileError>>
    loadSnapshots(StorageResult<QList<Continuation>> cueLoad) override;
    QCoro::Task<platform::Status<FileError>> save(LinkPreviewSnapshot snapshot) override;
    QCoro::Task<platform::Status<FileError>> removeSnapshot(QUuid cueID) override;
    QCoro::Task<platform::Status<FileError>> removeAll() override;

private:
    LinkPreviewFolder m_folder;
    platform::Actor m_actor;
};

} // namespace pinwell
