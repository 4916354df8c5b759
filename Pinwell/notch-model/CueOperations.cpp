/*
 * Holds the state the windows read about saved cues and the lookups the other cue operations build
 * on. A setter hands its field, the new value and the matching change signal to publishChange, so
 * a field assigned directly would leave bound views stale. The cue list also has a lookup table
 * from identity to row, dropped on each list change and rebuilt by the next search.
 */
#include "CueOperations.h"

#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/CueFollowUps.h"
#include "Pinwell/services/ReminderReconciling.h"

namespace pinwell {

// The deletion feedback timer is built from m_clock, so m_clock must stay declared before it:
// members are initialised in declaration order.
CueOperations::CueOperations(Services services, CueFollowUps& followUps, QObject* parent)
    : QObject(parent), m_repository(services.repository), m_preferences(services.preferences),
      m_notificationService(services.notificationService), m_contentAccess(services.contentAccess),
      m_clock(services.clock), m_localize(std::move(services.localize)),
      m_previewStore(services.previewStore), m_followUps(followUps), m_deletionFeedbackTask(m_clock)
{
}

CueOperations::~CueOperations() = default;

QDateTime CueOperations::now() const
{
    return m_clock.now();
}

QString CueOperations::localized(const QString& english) const
{
    // Calling an empty std::function throws, so without a lookup the English text is returned as
    // it is.
    return m_localize ? m_localize(english) : english;
}

LocalizedMessage CueOperations::withDescription(const QString& englishTemplate,
                                                const QString& description)
{
    return LocalizedMessage::filled(englishTemplate, {description});
}

ReminderReconciling* CueOperations::reconciling() const
{
    // Null when the notification service does not also implement ReminderReconciling, so callers
    // must check before use.
    return dynamic_cast<ReminderReconciling*>(&m_notificationService);
}

ContinuationRecoveryRepository* CueOperations::recovery() const
{
    return dynamic_cast<ContinuationRecoveryRepository*>(&m_repository);
}

// The result points into m_continuations, or is null for an unknown identity. Don't keep it across
// a list change or a co_await, since the list may be replaced meanwhile.
const Continuation* CueOperations::findCue(const QUuid& cueID) const
{
    if (!m_rowsByID) {
        m_rowsByID.emplace();
        m_rowsByID->reserve(m_continuations.size());
        // Insert overwrites an earlier entry, so the walk runs backwards: with identities A, B, A,
        // row 2 is stored for A first and then replaced by row 0.
        for (qsizetype row = m_continuations.size() - 1; row >= 0; --row)
            m_rowsByID->insert(m_continuations.at(row).id, row); // the first cue of an identity
    }
    const auto found = m_rowsByID->constFind(cueID);
    return found == m_rowsByID->cend() ? nullptr : &m_continuations.at(*found);
}

void CueOperations::setOperationError(const std::optional<LocalizedMessage>& value)
{
    publishChange(*this, m_operationError, value, &CueOperations::operationErrorChanged);
}

void CueOperations::setContinuations(const QList<Continuation>& cues)
{
    // Before the change is published: its receivers look cues up.
    m_rowsByID.reset();
    publishChange(*this, m_continuations, cues, &CueOperations::continuationsChanged);
}

void CueOperations::setRecentlyDeletedCues(const QList<RecentlyDeletedCue>& entries)
{
    publishChange(*this, m_recentlyDeletedCues, entries,
                  &CueOperations::recentlyDeletedCuesChanged);
}

void CueOperations::setIsCueRecoveryBusy(bool value)
{
    publishChange(*this, m_isCueRecoveryBusy, value, &CueOperations::isCueRecoveryBusyChanged);
}

void CueOperations::setCanUndoCueDeletion(bool value)
{
    publishChange(*this, m_canUndoCueDeletion, value, &CueOperations::canUndoCueDeletionChanged);
}

void CueOperations::setIsDeletionFeedbackVisible(bool value)
{
    publishChange(*this, m_isDeletionFeedbackVisible, value,
                  &CueOperations::isDeletionFeedbackVisibleChanged);
}

void CueOperations::setDeletionFeedbackCountdown(const DeletionCountdown& countdown)
{
    publishChange(*this, m_deletionFeedbackCountdown, countdown,
                  &CueOperations::deletionFeedbackCountdownChanged);
}

void CueOperations::setBusyContinuationIDs(const QSet<QUuid>& ids)
{
    publishChange(*this, m_busyContinuationIDs, ids, &CueOperations::busyContinuationIDsChanged);
}

} // namespace pinwell
