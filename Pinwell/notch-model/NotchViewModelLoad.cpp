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
    auto reading = m_previews->loadStoredPreviews(*loaded);
    co_await std::move(reading);
    if (!self)
        co_return;
    if (m_pill.state().kind() == NotchState::Kind::sleeping)
        m_pill.setState(NotchState{NotchState::Sleeping{m_cues->hasPendingContinuations()}});
    m_previews->requestPlaceIcons();
    m_waking->scheduleSnoozeWake();
    co_await reconcileReminders();
    if (!self)
        co_return;
    m_pillWaking->refreshForCurrentContext();
    // Reading thousands of cues leaves much freed scratch memory behind with the allocator.
    platform::returnFreedMemory();
}

} // namespace pinwell
