// The initial load: the first operation of the mutation chain.
#include "NotchViewModel.h"

#include "Platform/FreedMemory.h"

#include <QPointer>

namespace pinwell {

QCoro::Task<void> NotchViewModel::loadCues()
{
    QPointer<NotchViewModel> self(this);
    auto loading = m_cues->loadCues();
    const std::optional<QList<Continuation>> loaded = co_await std::move(loading);
    if (!self || !loaded)
        co_return;
    if (LinkPreviewStoring* store = m_previewStore) {
        // The store cleans up previews of cues that are gone, so it gets the load as it came.
        StorageResult<QList<Continuation>> asLoaded = platform::ok(*loaded);
        auto reading = store->loadSnapshots(std::move(asLoaded));
        const auto previews = co_await std::move(reading);
        if (!self)
            co_return;
        setLinkPreviews(previews.isOk() ? previews.value() : SnapshotMap{});
    }
    if (m_state.kind() == NotchState::Kind::sleeping)
        setState(NotchState{NotchState::Sleeping{m_cues->hasPendingContinuations()}});
    requestPlaceIcons();
    scheduleSnoozeWake();
    co_await reconcileReminders();
    if (!self)
        co_return;
    refreshForCurrentContext();
    // Reading thousands of cues leaves much freed scratch memory behind with the allocator.
    platform::returnFreedMemory();
}

} // namespace pinwell
