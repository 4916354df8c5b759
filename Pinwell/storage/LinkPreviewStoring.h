#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"
#include "Pinwell/storage/FileError.h"
#include "Pinwell/storage/RepositoryError.h"
#include "Platform/Result.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <qcoro/qcorotask.h>

namespace pinwell {

using SnapshotMap = QHash<QUuid, LinkPreviewSnapshot>;

// Where link previews are kept, one snapshot per link cue.
class LinkPreviewStoring {
public:
    virtual ~LinkPreviewStoring() = default;

    // The stored previews that still belong to a current link cue.
    //
    // Contract: `cueLoad` is the repository's answer to loading the cues, passed on as it came,
    // never a list put together by the caller. Loading is also the clean-up of previews whose cue
    // has gone or whose link changed, so a short list would delete previews that are still
    // wanted. When the cue load failed, nothing is deleted and no preview is answered.
    virtual QCoro::Task<platform::Result<SnapshotMap, FileError>>
    loadSnapshots(StorageResult<QList<Continuation>> cueLoad) = 0;
    // Stores a preview within the folder's budget, without its images when they do not fit.
    virtual QCoro::Task<platform::Status<FileError>> save(LinkPreviewSnapshot snapshot) = 0;
    virtual QCoro::Task<platform::Status<FileError>> removeSnapshot(QUuid cueID) = 0;
    virtual QCoro::Task<platform::Status<FileError>> removeAll() = 0;
};

} // namespace pinwell
