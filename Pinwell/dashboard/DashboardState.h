#pragma once

#include "Pinwell/dashboard/DashboardFilter.h"
#include "Pinwell/dashboard/DashboardPresentation.h"
#include "Pinwell/model/CueRetrieval.h"

#include <QDateTime>
#include <QObject>
#include <QUuid>
#include <optional>

namespace pinwell {

// What the dashboard window shows: the library and filters, Recently Deleted, the presentation,
// the open panels and the zoom. It lives as long as the window's controller, so closing and
// reopening the window keeps it. Nothing of it is stored. Main thread only.
class DashboardState : public QObject {
    Q_OBJECT
public:
    explicit DashboardState(QDateTime reminderFilterNow, QObject* parent = nullptr);

    const DashboardFilter& filter() const { return m_filter; }
    void setFilter(const DashboardFilter& value);
    const CueRetrieval& retrieval() const { return m_retrieval; }
    void setRetrieval(const CueRetrieval& value);
    void setQuery(const QString& query);
    bool showsRecentlyDeleted() const { return m_showsRecentlyDeleted; }
    void setShowsRecentlyDeleted(bool value);
    const QDateTime& reminderFilterNow() const { return m_reminderFilterNow; }
    void setReminderFilterNow(const QDateTime& value);
    DashboardPresentation presentation() const { return m_presentation; }
    void setPresentation(DashboardPresentation value);
    bool isSearchExpanded() const { return m_isSearchExpanded; }
    void setSearchExpanded(bool value);
    const std::optional<QUuid>& inlineDetailsID() const { return m_inlineDetailsID; }
    void setInlineDetailsID(const std::optional<QUuid>& value);
    bool isInspectorVisible() const { return m_isInspectorVisible; }
    void setInspectorVisible(bool value);
    // 0 gives the smallest cards, 1 the largest; every setter keeps it within 0...1.
    double gridZoom() const { return m_gridZoom; }
    void setGridZoom(double value);
    const std::optional<QUuid>& gridDetailID() const { return m_gridDetailID; }
    void setGridDetailID(const std::optional<QUuid>& value);
    const std::optional<QUuid>& pendingPermanentDeletionID() const
    {
        return m_pendingPermanentDeletionID;
    }
    void setPendingPermanentDeletionID(const std::optional<QUuid>& value);

    // The grid preview is open: grid presentation and a cue chosen for it.
    bool isGridPreviewOpen() const
    {
        return m_presentation == DashboardPresentation::grid && m_gridDetailID.has_value();
    }
    // A search text, a type, a place or a reminder-date filter narrows the list.
    bool hasSearch() const;

signals:
    void filterChanged();
    void retrievalChanged();
    void showsRecentlyDeletedChanged();
    void reminderFilterNowChanged();
    void presentationChanged();
    void searchExpandedChanged();
    void inlineDetailsIDChanged();
    void inspectorVisibleChanged();
    void gridZoomChanged();
    void gridDetailIDChanged();
    void pendingPermanentDeletionIDChanged();

private:
    DashboardFilter m_filter;
    CueRetrieval m_retrieval;
    bool m_showsRecentlyDeleted = false;
    QDateTime m_reminderFilterNow;
    DashboardPresentation m_presentation = DashboardPresentation::grid;
    bool m_isSearchExpanded = false;
    std::optional<QUuid> m_inlineDetailsID;
    bool m_isInspectorVisible = true;
    double m_gridZoom = 0;
    std::optional<QUuid> m_gridDetailID;
    std::optional<QUuid> m_pendingPermanentDeletionID;
};

// Zoom arithmetic shared by the grid, its control and the scroll zoom.
namespace grid_zoom {
inline constexpr double step = 0.05;
// Limits to 0...1; below 0 or not a number gives 0.
double clamped(double zoom);
// The narrowest a card may be, in points: 170 at 0 to 480 at 1.
double minimumCardWidth(double zoom);
// The zoom as a percentage of the 230-point reference card.
double percentage(double zoom);
} // namespace grid_zoom

} // namespace pinwell
