#pragma once

#include "Pinwell/model/ContinuationPayload.h"
#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/services/FileBookmarkService.h"

#include <memory>

namespace pinwell {

// Verified access to one file while it is previewed, thumbnailed or dragged: making the lease
// resolves the payload's bookmark, starts access and proves the file's identity; destroying it
// stops the access. One owner at a time.
class VerifiedPreviewLease {
public:
    static platform::Result<std::unique_ptr<VerifiedPreviewLease>, AccessFailure>
    make(const ContinuationPayload& payload, const platform::FileBookmarks& files);
    ~VerifiedPreviewLease();
    VerifiedPreviewLease(const VerifiedPreviewLease&) = delete;
    VerifiedPreviewLease& operator=(const VerifiedPreviewLease&) = delete;

    const FileBookmarkService::ResolvedReference& reference() const { return m_reference; }
    // Proves again that the file is the leased one.
    platform::Status<FileBookmarkService::AccessError> revalidate() const;

private:
    VerifiedPreviewLease(FileBookmarkService::ResolvedReference reference,
                         const platform::FileBookmarks& files);

    FileBookmarkService::ResolvedReference m_reference;
    const platform::FileBookmarks& m_files;
};

} // namespace pinwell
