#include "Pinwell/services/VerifiedPreviewLease.h"

namespace pinwell {

using platform::fail;
using platform::ok;

platform::Result<std::unique_ptr<VerifiedPreviewLease>, AccessFailure>
VerifiedPreviewLease::make(const ContinuationPayload& payload, const platform::FileBookmarks& files)
{
    const auto* file = payload.as<ContinuationPayload::File>();
    if (!file)
        return fail(AccessFailure(content_access::AccessError::unsupportedContent));
    auto reference = FileBookmarkService::resolve(file->bookmarkData, file->originalPath, files);
    if (!reference)
        return fail(AccessFailure(reference.error()));
    const QString path = reference.value().url.toLocalFile();
    if (reference.value().requiresSecurityScope && !files.startAccessing(path))
        return fail(AccessFailure(FileBookmarkService::AccessError::accessRevoked));
    // From here the lease owns the access: a failure below releases it.
    std::unique_ptr<VerifiedPreviewLease> lease(
        new VerifiedPreviewLease(std::move(reference).value(), files));
    if (auto verified = lease->revalidate(); !verified)
        return fail(AccessFailure(verified.error()));
    return ok(std::move(lease));
}

VerifiedPreviewLease::VerifiedPreviewLease(FileBookmarkService::ResolvedReference reference,
                                           const platform::FileBookmarks& files)
    : m_reference(std::move(reference)), m_files(files)
{
}

VerifiedPreviewLease::~VerifiedPreviewLease()
{
    if (m_reference.requiresSecurityScope)
        m_files.stopAccessing(m_reference.url.toLocalFile());
}

platform::Status<FileBookmarkService::AccessError> VerifiedPreviewLease::revalidate() const
{
    return FileBookmarkService::validateIdentity(m_reference, m_files);
}

} // namespace pinwell
