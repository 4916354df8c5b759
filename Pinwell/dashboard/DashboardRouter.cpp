/*
 * Keeps the dashboard's shared selection, open details, search focus and library request, and
 * signals each change. Each setter stores its value through assign() and emits only when that
 * value differs from the held one, so repeating a call is silent. openChecklistLibrary() and
 * reveal() combine the setters and finish with a fresh request id, which signals even if nothing
 * else changed.
 */
#include "Pinwell/dashboard/DashboardRouter.h"

#include <QSet>

namespace pinwell {

namespace {

template <typename T> bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

DashboardRouter::DashboardRouter(QObject* parent) : DashboardRouter(Experiments{}, parent)
{
}

DashboardRouter::DashboardRouter(Experiments experiments, QObject* parent)
    : QObject(parent), m_experiments(experiments)
{
}

void DashboardRouter::setSelectedContinuationID(const std::optional<QUuid>& value)
{
    if (assign(m_selectedContinuationID, value))
        emit selectedContinuationIDChanged();
}

void DashboardRouter::setPresentedDetails(const std::optional<DetailSelection>& value)
{
    if (assign(m_presentedDetails, value))
        emit presentedDetailsChanged();
}

void DashboardRouter::setSearchRequestID(const QUuid& value)
{
    if (assign(m_searchRequestID, value))
        emit searchRequestIDChanged();
}

void DashboardRouter::setRevealRequestID(const QUuid& value)
{
    if (assign(m_revealRequestID, value))
        emit revealRequestIDChanged();
}

void DashboardRouter::setSearchFocused(bool value)
{
    if (assign(m_searchFocused, value))
        emit searchFocusedChanged();
}

void DashboardRouter::setRequestedLibraryType(const std::optional<AttachmentType>& value)
{
    if (assign(m_requestedLibraryType, value))
        emit requestedLibraryTypeChanged();
}

void DashboardRouter::setIsSidebarVisible(bool value)
{
    if (assign(m_isSidebarVisible, value))
        emit isSidebarVisibleChanged();
}

void DashboardRouter::openChecklistLibrary()
{
    // The reveal id is replaced last, so a slot called directly by its signal already finds the
    // selection, details, focus and library type settled.
    setSelectedContinuationID(std::nullopt);
    setPresentedDetails(std::nullopt);
    setSearchFocused(false);
    setRequestedLibraryType(AttachmentType::checklist);
    setRevealRequestID(QUuid::createUuid());
}

bool DashboardRouter::reveal(const QUuid& cueID, const QList<Continuation>& cues)
{
    const bool listed = std::any_of(cues.begin(), cues.end(),
                                    [&](const Continuation& cue) { return cue.id == cueID; });
    // A cue that is not listed leaves the requested library type and the reveal id as they were,
    // so no reveal is signalled.
    if (!listed) {
        setSelectedContinuationID(std::nullopt);
        setPresentedDetails(std::nullopt);
        return false;
    }
    setSelectedContinuationID(cueID);
    setPresentedDetails(std::nullopt);
    setRequestedLibraryType(std::nullopt);
    // Revealing the cue that is already selected emits no selection change; this new id is what
    // still tells listeners to show it.
    setRevealRequestID(QUuid::createUuid());
    return true;
}

void DashboardRouter::reconcile(const QList<Continuation>& cues)
{
    QSet<QUuid> ids;
    for (const Continuation& cue : cues)
        ids.insert(cue.id);
    // An empty list clears both values. The selection and the details are checked separately, as
    // they may name different cues.
    if (m_selectedContinuationID && !ids.contains(*m_selectedContinuationID))
        setSelectedContinuationID(std::nullopt);
    if (m_presentedDetails && !ids.contains(m_presentedDetails->id))
        setPresentedDetails(std::nullopt);
}

} // namespace pinwell
