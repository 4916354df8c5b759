#pragma once

#include "Pinwell/dashboard/CueSearchIndex.h"
#include "Pinwell/dashboard/DashboardFilter.h"
#include "Pinwell/model/CueRetrieval.h"
#include "Pinwell/storage/RecentlyDeletedCue.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimeZone>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace pinwell {

class DashboardState;
class CueOperations;
class PinwellPreferences;
namespace platform {
class Clock;
class Timer;
} // namespace platform

// The local day that holds a moment; invalid bounds when there is none.
struct CalendarDay {
    QDateTime start;
    QDateTime end; // the start of the next day
    bool isValid() const { return start.isValid() && end.isValid(); }
};

// The numbers beside the sidebar's rows.
struct SidebarCounts {
    int all = 0;
    int waiting = 0;
    int later = 0;
    int done = 0;
    std::array<int, 4> types{}; // by AttachmentType
    int recentlyDeleted = 0;
    int overdue = 0;
    int dueToday = 0;
    int upcoming = 0;
    bool operator==(const SidebarCounts&) const = default;
};

// The cues the dashboard lists (the saved ones, or those of Recently Deleted) and the ones it
// shows after its library, type, place, text and reminder filters, in display order; with the
// sidebar's counts and the places the place filter offers. Each is worked out once per change of
// what it depends on, never while painting, so views only read. A narrower search text filters
// the cues the search before it kept, and a text typed before is answered from its kept result.
// The libraries and counts follow the clock: they change when a cue set aside comes due. Main
// thread only.
class DashboardCueList : public QObject {
    Q_OBJECT
public:
    DashboardCueList(const CueOperations& cues, const PinwellPreferences& preferences,
                     const DashboardState& state, platform::Clock& clock,
                     std::function<QTimeZone()> timeZone, QObject* parent = nullptr);
    ~DashboardCueList() override;

    // The listed cues: the saved cues, or in Recently Deleted the deleted ones, in their order.
    const QList<Continuation>& sourceCues() const { return m_source; }
    bool containsSource(const QUuid& id) const { return m_sourceRows.contains(id); }
    // The shown cues, in display order.
    qsizetype visibleCount() const { return m_visible.size(); }
    const Continuation& visibleCue(qsizetype row) const { return m_source[m_visible[row]]; }
    QList<Continuation> visibleCues() const;
    // The row of a shown cue, or -1.
    qsizetype visibleRow(const QUuid& id) const;
    const SidebarCounts& counts() const { return m_counts; }
    // The zone whose days the dashboard counts and shows. Asked of the system once per turn of
    // the event loop: a repaint wants it for every card, and the system's answer reads files.
    QTimeZone timeZone() const;
    // Every place text on offer in the place filter, in code-point order.
    const QStringList& placeOptions() const { return m_placeOptions; }
    // The application id shown beside an application place, from the first cue left there.
    std::optional<QString> applicationIDForPlace(const QString& place) const;
    // When the cue went to Recently Deleted; only while Recently Deleted is listed.
    std::optional<QDateTime> recoveryDeletedAt(const QUuid& id) const;
    // The saved cues with their folded texts, for the palette's cue search.
    const CueSearchIndex& savedIndex() const { return m_savedIndex; }

signals:
    void sourceCuesChanged();
    void visibleCuesChanged();
    void countsChanged();
    void placeOptionsChanged();

private:
    // What a search result was filtered by besides its text: a kept result answers a new text
    // only while all of it is the same.
    struct FilterKey {
        bool deleted = false;
        DashboardFilter filter;
        CueRetrieval retrieval; // without its query
        QDateTime dayStart;
        quint64 revision = 0;
        bool operator==(const FilterKey&) const = default;
    };
    struct SearchResult {
        QString needle;
        QList<qsizetype> rows; // source rows, in the date order
    };

    void savedCuesDidChange();
    void deletedCuesDidChange();
    void rebuildSource();
    void rebuildOrder();
    void rebuildVisible();
    void rebuildCounts();
    void rebuildPlaces();
    bool passes(qsizetype row, const QString& needle, const QDateTime& libraryNow,
                const CalendarDay& day) const;
    // The rows a search for `needle` keeps, from the narrowest kept result it can start from.
    QList<qsizetype> searchRows(const QString& needle, const QDateTime& libraryNow,
                                const CalendarDay& day);
    // When the next cue set aside comes due, the libraries and counts are worked out again.
    void armSnoozeEnd(const std::optional<QDateTime>& nextEnd);
    void snoozeEnded();

    const CueOperations& m_cues;
    const PinwellPreferences& m_preferences;
    const DashboardState& m_state;
    platform::Clock& m_clock;
    std::function<QTimeZone()> m_timeZone;
    mutable std::optional<QTimeZone> m_zoneThisTurn;

    CueSearchIndex m_savedIndex;
    CueSearchIndex m_deletedIndex;
    QHash<QUuid, QDateTime> m_deletedAt;
    QList<Continuation> m_source;
    QHash<QUuid, qsizetype> m_sourceRows;
    QList<qsizetype> m_order;   // source rows sorted by date
    QList<qsizetype> m_visible; // source rows shown
    SidebarCounts m_counts;
    QStringList m_placeOptions;
    QHash<QString, QString> m_placeApplications;
    std::optional<QString> m_placesChosen; // the chosen place the offer was built with
    FilterKey m_searchKey;
    QList<SearchResult> m_searches; // the latest last
    quint64 m_revision = 0;         // raised when the rows or what they mean change
    std::unique_ptr<platform::Timer> m_snoozeEnd;
};

} // namespace pinwell
