/*
 * Derives the shown rows, the sidebar counts and the place options from the saved and deleted
 * cues. Data flows one way: rebuildSource() picks the list, rebuildOrder() sorts it by date, and
 * rebuildVisible() filters that order; rebuildPlaces() and rebuildCounts() stand beside this. Rows
 * are positions in m_source and in the matching search index, so they mean nothing once the source
 * changes. Raising m_revision is what makes kept search results invalid, and it has to happen
 * before rebuildVisible().
 */
#include "Pinwell/dashboard/DashboardCueList.h"

#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/Clock.h"

#include <QSet>
#include <QTimer>
#include <algorithm>
#include <numeric>

namespace pinwell {

namespace {

// At most this many search results are kept, for the texts typed on the way to the current one.
constexpr qsizetype keptSearches = 32;

// The span from midnight to the next midnight in the zone, end excluded. Both ends are asked of
// the calendar instead of adding 24 hours, so days on which the clocks change come out right.
CalendarDay dayAround(const QDateTime& now, const QTimeZone& zone)
{
    if (!now.isValid() || !zone.isValid())
        return {};
    const QDate today = now.toTimeZone(zone).date();
    return {today.startOfDay(zone), today.addDays(1).startOfDay(zone)};
}

// A note's due moment: its snooze date when set, else its reminder date.
std::optional<QDateTime> dueMoment(const Continuation& cue)
{
    // A snooze date alone is not enough: a note without noteReminderAt has no due moment, and
    // neither has a finished one.
    if (cue.isDone() || !cue.payload.as<ContinuationPayload::Note>() || !cue.noteReminderAt)
        return std::nullopt;
    return cue.snoozedUntil ? cue.snoozedUntil : cue.noteReminderAt;
}

// The filters divide time without overlap. At 15:00 a reminder for 09:00 the same day still counts
// as due today, not overdue; one for midnight tonight is upcoming.
bool dueIn(const Continuation& cue, ReminderDateFilter filter, const CalendarDay& day)
{
    const std::optional<QDateTime> due = dueMoment(cue);
    if (!due || !day.isValid())
        return false;
    switch (filter) {
    case ReminderDateFilter::overdue:
        return *due < day.start;
    case ReminderDateFilter::dueToday:
        return *due >= day.start && *due < day.end;
    case ReminderDateFilter::upcoming:
        break;
    }
    return *due >= day.end;
}

// Used for the search key, where the query must not count: results for different queries are kept
// side by side under one key.
CueRetrieval withoutQuery(CueRetrieval retrieval)
{
    retrieval.query.clear();
    return retrieval;
}

} // namespace

DashboardCueList::DashboardCueList(const CueOperations& cues, const PinwellPreferences& preferences,
                                   const DashboardState& state, platform::Clock& clock,
                                   std::function<QTimeZone()> timeZone, QObject* parent)
    : QObject(parent), m_cues(cues), m_preferences(preferences), m_state(state), m_clock(clock),
      m_timeZone(std::move(timeZone)), m_deletedIndex(CueSearchIndex::Texts::recentlyDeleted),
      m_snoozeEnd(clock.makeTimer())
{
    m_snoozeEnd->setSingleShot(true);
    m_snoozeEnd->onTimeout = [this] { snoozeEnded(); };
    connect(&cues, &CueOperations::continuationsChanged, this,
            &DashboardCueList::savedCuesDidChange);
    connect(&cues, &CueOperations::recentlyDeletedCuesChanged, this,
            &DashboardCueList::deletedCuesDidChange);
    connect(&state, &DashboardState::showsRecentlyDeletedChanged, this,
            &DashboardCueList::rebuildSource);
    connect(&state, &DashboardState::filterChanged, this, &DashboardCueList::rebuildVisible);
    connect(&state, &DashboardState::retrievalChanged, this, [this] {
        rebuildVisible();
        // The chosen place is itself one of the options, so they depend on it; typing a query
        // leaves them alone.
        if (m_state.retrieval().place != m_placesChosen)
            rebuildPlaces();
    });
    connect(&state, &DashboardState::reminderFilterNowChanged, this, [this] {
        rebuildVisible();
        rebuildCounts();
    });
    connect(&preferences, &PinwellPreferences::dashboardSortOrderChanged, this, [this] {
        // The order comes first, because the visible rows are picked from it.
        rebuildOrder();
        rebuildVisible();
    });
    m_savedIndex.update(cues.continuations());
    deletedCuesDidChange();
    rebuildSource();
    rebuildCounts();
}

DashboardCueList::~DashboardCueList() = default;

void DashboardCueList::savedCuesDidChange()
{
    // Updated even while Recently Deleted is shown, since rebuildSource() later takes the saved
    // cues from this index as they stand.
    m_savedIndex.update(m_cues.continuations());
    if (!m_state.showsRecentlyDeleted())
        rebuildSource();
    rebuildCounts();
}

void DashboardCueList::deletedCuesDidChange()
{
    m_deletedAt.clear();
    // The first entry for an id wins. The dates must be in place before rebuildSource(), which
    // sorts by them.
    for (const RecentlyDeletedCue& entry : m_cues.recentlyDeletedCues())
        if (!m_deletedAt.contains(entry.cue.id))
            m_deletedAt.insert(entry.cue.id, entry.deletedAt);
    if (m_state.showsRecentlyDeleted())
        rebuildSource();
    rebuildCounts();
}

void DashboardCueList::rebuildSource()
{
    if (m_state.showsRecentlyDeleted()) {
        QList<Continuation> cues;
        cues.reserve(m_cues.recentlyDeletedCues().size());
        for (const RecentlyDeletedCue& entry : m_cues.recentlyDeletedCues())
            cues.append(entry.cue);
        m_deletedIndex.update(cues);
        m_source = m_deletedIndex.cues();
    } else {
        // The deleted cues' index is emptied while it is not in use and filled again on return.
        m_deletedIndex.update({});
        // Shared with the controller's list: nothing here writes to it, so it is never copied.
        m_source = m_savedIndex.cues();
    }
    m_sourceRows.clear();
    m_sourceRows.reserve(m_source.size());
    // Runs backwards because insert() replaces: if rows 2 and 5 share an id, row 2 is written last
    // and stays.
    for (qsizetype i = m_source.size() - 1; i >= 0; --i)
        m_sourceRows.insert(m_source.at(i).id, i);
    rebuildOrder();
    rebuildVisible();
    rebuildPlaces();
    // Sent even when the visible rows are unchanged. An edited cue can keep its position, and
    // visibleCuesChanged() compares positions only.
    emit sourceCuesChanged();
}

void DashboardCueList::rebuildOrder()
{
    // Filtering keeps the order of what it keeps, so sorting the whole list once per change of
    // the list or the order leaves every keystroke with a filter pass only.
    const bool deleted = m_state.showsRecentlyDeleted();
    const CueSearchIndex& index = deleted ? m_deletedIndex : m_savedIndex;
    QList<qint64> dates(m_source.size());
    for (qsizetype i = 0; i < m_source.size(); ++i) {
        // cend() doubles as "no deletion date": saved cues, and deleted ones without an entry, are
        // sorted by their creation date.
        const auto when = deleted ? m_deletedAt.constFind(m_source.at(i).id) : m_deletedAt.cend();
        dates[i] =
            when != m_deletedAt.cend() ? when->toMSecsSinceEpoch() : index.entries()[i].createdAt;
    }
    m_order.resize(m_source.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    const bool oldest = m_preferences.dashboardSortOrder() == DashboardSortOrder::oldest;
    // Stable, so cues with equal dates keep their source order in either direction.
    std::stable_sort(m_order.begin(), m_order.end(), [&](qsizetype a, qsizetype b) {
        return oldest ? dates[a] < dates[b] : dates[a] > dates[b];
    });
    ++m_revision;
}

// The row must be valid for the source and the index in use, and the needle already folded by that
// index.
bool DashboardCueList::passes(qsizetype row, const QString& needle, const QDateTime& libraryNow,
                              const CalendarDay& day) const
{
    const bool deleted = m_state.showsRecentlyDeleted();
    const CueSearchIndex::Entry& entry = (deleted ? m_deletedIndex : m_savedIndex).entries()[row];
    const CueRetrieval& retrieval = m_state.retrieval();
    const Continuation& cue = m_source.at(row);
    // The sidebar filter does not apply in Recently Deleted, while type, place, query and reminder
    // filters do.
    if (!deleted && !m_state.filter().contains(cue, libraryNow))
        return false;
    if (retrieval.type && *retrieval.type != cue.type())
        return false;
    if (retrieval.place &&
        std::none_of(entry.placeTerms.begin(), entry.placeTerms.end(),
                     [&](const QString& term) { return text::sameText(term, *retrieval.place); }))
        return false;
    if (!needle.isEmpty() && !entry.contains(needle))
        return false;
    return !retrieval.reminderDateFilter || dueIn(cue, *retrieval.reminderDateFilter, day);
}

QList<qsizetype> DashboardCueList::searchRows(const QString& needle, const QDateTime& libraryNow,
                                              const CalendarDay& day)
{
    // Holds what decides a result apart from the needle. The current time is not in it;
    // snoozeEnded() raises m_revision when a snooze has run out.
    const FilterKey key{m_state.showsRecentlyDeleted(), m_state.filter(),
                        withoutQuery(m_state.retrieval()), day.start, m_revision};
    if (!(key == m_searchKey)) {
        m_searchKey = key;
        m_searches.clear();
    }
    // A text that contains a kept one is found only among the cues that one kept.
    const SearchResult* from = nullptr;
    for (const SearchResult& kept : std::as_const(m_searches)) {
        if (kept.needle == needle)
            return kept.rows;
        // The shortest fitting result is the cheapest start: with "re" kept at 40 rows and "rem"
        // at 12, "remi" tests just 12.
        if (needle.contains(kept.needle) && (!from || kept.rows.size() < from->rows.size()))
            from = &kept;
    }
    QList<qsizetype> rows;
    rows.reserve(from ? from->rows.size() : m_order.size());
    // Kept rows are already in date order, so picking from them needs no new sort.
    for (qsizetype row : from ? from->rows : m_order)
        if (passes(row, needle, libraryNow, day))
            rows.append(row);
    // Done after the scan, because `from` points into this list. The result added first is
    // dropped.
    if (m_searches.size() == keptSearches)
        m_searches.removeFirst();
    m_searches.append({needle, rows});
    return rows;
}

void DashboardCueList::rebuildVisible()
{
    const bool deleted = m_state.showsRecentlyDeleted();
    const CueSearchIndex& index = deleted ? m_deletedIndex : m_savedIndex;
    const CueRetrieval& retrieval = m_state.retrieval();
    const QDateTime now = m_clock.now();
    // Saved cues use the time held in the state, as the counts do, so list and sidebar agree on
    // which day it is.
    const QDateTime reminderNow = deleted ? now : m_state.reminderFilterNow();
    // The day counts only for a reminder filter, and asking the system for its zone costs.
    const CalendarDay day =
        retrieval.reminderDateFilter ? dayAround(reminderNow, timeZone()) : CalendarDay{};
    QList<qsizetype> visible = searchRows(index.foldedQuery(retrieval.query), now, day);
    // Sorted here and not in searchRows(), so that kept results stay in date order. Equal
    // reminders keep that order too.
    if (retrieval.reminderDateFilter)
        std::stable_sort(visible.begin(), visible.end(), [&](qsizetype a, qsizetype b) {
            return reminderOrder(m_source.at(a), m_source.at(b));
        });
    // Not QList's ==: for two empty lists, one of them allocated, Qt 6.4 hands memcmp a null
    // pointer.
    if (std::equal(visible.cbegin(), visible.cend(), m_visible.cbegin(), m_visible.cend()))
        return;
    m_visible = std::move(visible);
    emit visibleCuesChanged();
}

// Counts the saved cues regardless of filter and query. One cue can add to several counts, for
// example to its type and to those due today.
void DashboardCueList::rebuildCounts()
{
    SidebarCounts counts;
    const QDateTime now = m_clock.now();
    const CalendarDay day = dayAround(m_state.reminderFilterNow(), timeZone());
    std::optional<QDateTime> nextSnoozeEnd;
    for (const Continuation& cue : m_cues.continuations()) {
        // Finds the earliest snooze still to end, the next moment at which the counts change by
        // themselves.
        if (cue.snoozedUntil && *cue.snoozedUntil > now &&
            (!nextSnoozeEnd || *cue.snoozedUntil < *nextSnoozeEnd))
            nextSnoozeEnd = cue.snoozedUntil;
        ++counts.all;
        counts.waiting += cue.isPending(now) ? 1 : 0;
        counts.later += cue.snoozedUntil && *cue.snoozedUntil > now ? 1 : 0;
        counts.done += cue.isDone() ? 1 : 0;
        ++counts.types[std::size_t(cue.type())];
        counts.overdue += dueIn(cue, ReminderDateFilter::overdue, day) ? 1 : 0;
        counts.dueToday += dueIn(cue, ReminderDateFilter::dueToday, day) ? 1 : 0;
        counts.upcoming += dueIn(cue, ReminderDateFilter::upcoming, day) ? 1 : 0;
    }
    counts.recentlyDeleted = int(m_cues.recentlyDeletedCues().size());
    // Comes before the comparison below: a snooze can be moved without changing a single count,
    // and the timer must still follow.
    armSnoozeEnd(nextSnoozeEnd);
    if (counts == m_counts)
        return;
    m_counts = counts;
    emit countsChanged();
}

void DashboardCueList::armSnoozeEnd(const std::optional<QDateTime>& nextEnd)
{
    if (!nextEnd) {
        m_snoozeEnd->stop();
        return;
    }
    // A timer that wakes early finds the cue still set aside and is set again for the rest.
    const qint64 wait = m_clock.now().msecsTo(*nextEnd);
    // At least 1 ms, for an end that has just passed, and at most a day. A snooze of three days
    // wakes the timer after 24 hours, and it is then set again.
    m_snoozeEnd->start(std::chrono::milliseconds(std::clamp<qint64>(wait, 1, 24 * 3600 * 1000)));
}

void DashboardCueList::snoozeEnded()
{
    // Without the new revision, searchRows() would find its key unchanged and return the rows from
    // before the snooze ended. rebuildCounts() then sets the timer for the next end.
    ++m_revision;
    rebuildVisible();
    rebuildCounts();
}

void DashboardCueList::rebuildPlaces()
{
    const CueSearchIndex& index = m_state.showsRecentlyDeleted() ? m_deletedIndex : m_savedIndex;
    QSet<QString> seen;
    QStringList options;
    QHash<QString, QString> applications;
    for (qsizetype row = 0; row < index.entries().size(); ++row)
        for (const QString& term : index.entries()[row].placeTerms) {
            if (!seen.contains(term)) {
                seen.insert(term);
                options.append(term);
            }
            // The first cue that has an application id for the term decides, even if earlier cues
            // with the same term had none.
            const std::optional<QString>& app = index.cues().at(row).context.applicationId;
            if (app && !applications.contains(term))
                applications.insert(term, *app);
        }
    // The chosen place stays on offer even when no cue has it any more.
    if (const std::optional<QString>& place = m_state.retrieval().place;
        place && !seen.contains(*place))
        options.append(*place);
    std::sort(options.begin(), options.end(),
              [](const QString& a, const QString& b) { return text::compareCodePoints(a, b) < 0; });
    // Stored before the early return, since applications can change while the option texts stay
    // the same.
    m_placeApplications = std::move(applications);
    m_placesChosen = m_state.retrieval().place;
    if (options == m_placeOptions)
        return;
    m_placeOptions = std::move(options);
    emit placeOptionsChanged();
}

QList<Continuation> DashboardCueList::visibleCues() const
{
    QList<Continuation> cues;
    cues.reserve(m_visible.size());
    for (qsizetype row : m_visible)
        cues.append(m_source.at(row));
    return cues;
}

// Goes from id to source row to visible position. Both an unknown id and a filtered-out cue give
// -1.
qsizetype DashboardCueList::visibleRow(const QUuid& id) const
{
    const auto source = m_sourceRows.constFind(id);
    if (source == m_sourceRows.cend())
        return -1;
    return m_visible.indexOf(*source);
}

QTimeZone DashboardCueList::timeZone() const
{
    // The zone is asked for once and kept until the event loop runs again, so a rebuild of list
    // and counts in one turn shares one lookup, and a changed zone is noticed in a later turn.
    if (!m_zoneThisTurn) {
        m_zoneThisTurn = m_timeZone();
        QTimer::singleShot(0, this, [this] { m_zoneThisTurn.reset(); });
    }
    return *m_zoneThisTurn;
}

// Empty for an unknown place and for one whose cues carry no application id.
std::optional<QString> DashboardCueList::applicationIDForPlace(const QString& place) const
{
    const auto found = m_placeApplications.constFind(place);
    if (found == m_placeApplications.cend())
        return std::nullopt;
    return *found;
}

// Empty while the saved cues are shown, even for an id that has a deletion date; the table's menu
// relies on this to tell the two lists apart.
std::optional<QDateTime> DashboardCueList::recoveryDeletedAt(const QUuid& id) const
{
    if (!m_state.showsRecentlyDeleted())
        return std::nullopt;
    const auto found = m_deletedAt.constFind(id);
    if (found == m_deletedAt.cend())
        return std::nullopt;
    return *found;
}

} // namespace pinwell
