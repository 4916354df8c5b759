/*
 * Holds what the dashboard window currently shows and announces changes to it. Setters compare
 * before storing and emit one signal per real change, after the new value is in place, so slots
 * can read it back. The zoom helpers turn a 0...1 zoom into card widths, and setGridZoom() uses
 * the same clamp.
 */
#include "Pinwell/dashboard/DashboardState.h"

#include "Pinwell/model/UnicodeText.h"

#include <cmath>

namespace pinwell {

namespace {

template <typename T> bool assignState(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

namespace grid_zoom {

double clamped(double zoom)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // at 0.
    if (!(zoom > 0))
        return 0;
    return std::min(zoom, 1.0);
}

double minimumCardWidth(double zoom)
{
    // Linear between the limits: a zoom of 0.5 gives 170 + 155 = 325 points.
    return 170 + 310 * clamped(zoom);
}

double percentage(double zoom)
{
    // The result spans about 74 at zoom 0 to about 209 at zoom 1, and is 100 near zoom 0.19.
    return minimumCardWidth(zoom) / 230 * 100;
}

} // namespace grid_zoom

DashboardState::DashboardState(QDateTime reminderFilterNow, QObject* parent)
    : QObject(parent), m_reminderFilterNow(std::move(reminderFilterNow))
{
}

void DashboardState::setFilter(const DashboardFilter& value)
{
    if (assignState(m_filter, value))
        emit filterChanged();
}

void DashboardState::setRetrieval(const CueRetrieval& value)
{
    if (m_retrieval == value)
        return;
    m_retrieval = value;
    emit retrievalChanged();
}

void DashboardState::setQuery(const QString& query)
{
    // Changes the query on a copy, so the type, place and reminder filters stay, and
    // setRetrieval() decides whether anything needs announcing.
    CueRetrieval next = m_retrieval;
    next.query = query;
    setRetrieval(next);
}

void DashboardState::setShowsRecentlyDeleted(bool value)
{
    if (assignState(m_showsRecentlyDeleted, value))
        emit showsRecentlyDeletedChanged();
}

void DashboardState::setReminderFilterNow(const QDateTime& value)
{
    if (assignState(m_reminderFilterNow, value))
        emit reminderFilterNowChanged();
}

void DashboardState::setPresentation(DashboardPresentation value)
{
    if (assignState(m_presentation, value))
        emit presentationChanged();
}

void DashboardState::setSearchExpanded(bool value)
{
    if (assignState(m_isSearchExpanded, value))
        emit searchExpandedChanged();
}

void DashboardState::setInlineDetailsID(const std::optional<QUuid>& value)
{
    if (assignState(m_inlineDetailsID, value))
        emit inlineDetailsIDChanged();
}

void DashboardState::setInspectorVisible(bool value)
{
    if (assignState(m_isInspectorVisible, value))
        emit inspectorVisibleChanged();
}

void DashboardState::setGridZoom(double value)
{
    // Clamping comes before the comparison: zooming to 1.05 when already at 1 stores nothing and
    // emits nothing.
    if (assignState(m_gridZoom, grid_zoom::clamped(value)))
        emit gridZoomChanged();
}

void DashboardState::setGridDetailID(const std::optional<QUuid>& value)
{
    if (assignState(m_gridDetailID, value))
        emit gridDetailIDChanged();
}

void DashboardState::setPendingPermanentDeletionID(const std::optional<QUuid>& value)
{
    if (assignState(m_pendingPermanentDeletionID, value))
        emit pendingPermanentDeletionIDChanged();
}

bool DashboardState::hasSearch() const
{
    // The library filter and Recently Deleted do not count as a search. A query made of spaces
    // does, since only an empty one is ignored.
    return !m_retrieval.query.isEmpty() || m_retrieval.type || m_retrieval.place ||
           m_retrieval.reminderDateFilter;
}

} // namespace pinwell
