#pragma once

#include "Pinwell/context/ContextObservation.h"
#include "Pinwell/context/MatchableCues.h"
#include "Pinwell/model/Continuation.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>
#include <optional>

namespace pinwell {

enum class ReturnVisitPhase { entering, resident, leaving, away, returned };

// Decides, cue by cue, when the user has come back to a cue's place, so that a cue wakes once per
// return and not on every observation. A plain value: time enters only through `now`.
class ReturnVisitTracker {
public:
    struct Visit {
        ReturnVisitPhase phase = ReturnVisitPhase::entering;
        bool hasEntered = false;
        bool presented = false;
        // A cue registered as present and not shown since: any departure counts at once.
        bool awaitsFirstReturn = false;
        std::optional<QDateTime> awaySince;
        ReturnVisitPhase phaseBeforeLeaving = ReturnVisitPhase::resident;
        std::optional<QString> residentBrowser; // folded identifier; page and website cues only
        std::optional<QString> arrivingBrowser; // another browser showing the page, unconfirmed
        std::optional<QDateTime> arrivalSince;

        bool operator==(const Visit&) const = default;
    };

    enum class Match { inPlace, away, undetermined };

    struct Update {
        QSet<QUuid> cuesInPlace;
        QSet<QUuid> cuesToWake; // the cues in place whose visit is not presented
        bool operator==(const Update&) const = default;
    };

    explicit ReturnVisitTracker(double meaningfulAwayInterval = 1.5)
        : m_meaningfulAwayInterval(meaningfulAwayInterval)
    {
    }

    double meaningfulAwayInterval() const { return m_meaningfulAwayInterval; }
    const QHash<QUuid, Visit>& visits() const { return m_visits; }
    std::optional<Visit> visit(const QUuid& cue) const;

    Update update(const ContextObservation& observation, const QList<Continuation>& cues,
                  const QDateTime& now);
    // The same over the list and one cue beside it, without a copy of the list.
    Update update(const ContextObservation& observation, const QList<Continuation>& cues,
                  const Continuation& extra, const QDateTime& now);
    void markPresented(const QSet<QUuid>& cues);
    void forgetVisits(const QSet<QUuid>& cues);
    // The cue was just left or restored where the user is: it counts as present and shown.
    void registerPresent(const QUuid& cue);

    static Match classifyMatch(const Continuation& cue, const ContextObservation& observation);

    // The match keys of the cues of the last updates, kept for the next; shared with whoever
    // matches the same cues against a place.
    MatchableCues& matchableCues() const { return m_matchableCues; }

private:
    struct SeenKeys;
    static Match classify(const Continuation& cue, MatchableCues& keys, const SeenKeys& seen);

    Update update(const ContextObservation& observation, const QList<Continuation>& cues,
                  const Continuation* extra, const QDateTime& now);
    static bool isSettledAway(const Visit& visit);
    bool isLongEnough(const std::optional<QDateTime>& since, const QDateTime& now) const;
    void applyUndetermined(Visit& visit, const QDateTime& now) const;
    Visit applyAway(std::optional<Visit> visit, const QDateTime& now) const;
    Visit applyInPlace(std::optional<Visit> visit, const Continuation& cue,
                       const ContextObservation& observation, const QDateTime& now) const;

    double m_meaningfulAwayInterval;
    QHash<QUuid, Visit> m_visits;
    // Keeps no list of the caller's: a list shared with its owner would be copied whole at the
    // owner's next change of it.
    mutable MatchableCues m_matchableCues;
};

} // namespace pinwell
