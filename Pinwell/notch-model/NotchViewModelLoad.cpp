// The initial load: the first operation of the mutation chain.
#include "NotchViewModel.h"

#include "Pinwell/notch-model/CueOrders.h"

#include <QPointer>

namespace pinwell {

QCoro::Task<void> NotchViewModel::loadCues()
{
    QPointer<NotchViewModel> self(this);
    m_cuesLoaded = false;
    const QString failure = QStringLiteral("Your cues could not be loaded: {0}");
    const StorageResult<QList<Continuation>> loaded = co_await m_repository.loadContinuations();
    if (!self)
        co_return;
    if (loaded.isError()) {
        setOperationError(withDescription(failure, loaded.error().message()));
        co_return;
    }
    QList<Continuation> cues = loaded.value();
    cue_orders::sortNewestFirst(cues);
    setContinuations(cues);

    const StorageStatus deleted = co_await reloadRecentlyDeleted();
    if (!self)
        co_return;
    if (deleted.isError()) {
        setOperationError(withDescription(failure, deleted.error().message()));
        co_return;
    }
    m_cuesLoaded = true;

    if (LinkPreviewStoring* store = m_previewStore) {
        // The store cleans up previews of cues that are gone, so it gets the load as it came.
        const auto previews = co_await store->loadSnapshots(loaded);
        if (!self)
            co_return;
        setLinkPreviews(previews.isOk() ? previews.value() : SnapshotMap{});
    }
    if (m_state.kind() == NotchState::Kind::sleeping)
        setState(NotchState{NotchState::Sleeping{hasPendingContinuations()}});
    requestPlaceIcons();
    scheduleSnoozeWake();
    co_await reconcileReminders();
    if (!self)
        co_return;
    refreshForCurrentContext();
}

} // namespace pinwell
