#pragma once

#include "Pinwell/integrations/TrailEntry.h"
#include "Pinwell/integrations/TrailPlace.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <map>
#include <optional>

namespace pinwell {

// The places the user recently worked in: how long they were engaged in each, when and why they
// left, and the ranking of the places worth going back to. Pure logic over values and the given
// time; it touches no file or timer.
struct PlaceTrail {
    struct StepAway {
        QString key;
        QDateTime at;
        bool operator==(const StepAway&) const = default;
    };

    std::map<QString, TrailEntry> entries;
    std::optional<QString> current;
    std::optional<QDateTime> lastTick;
    std::optional<StepAway> stepAway;
    bool idleMarked = false;

    PlaceTrail() = default;
    // A trail from stored entries; of two entries with one key the first wins.
    explicit PlaceTrail(const QList<TrailEntry>& storedEntries);

    bool operator==(const PlaceTrail&) const = default;

    // The user is now in `place` (nothing when the observation gave no usable place).
    void record(const std::optional<TrailPlace>& place, const QDateTime& now);
    // One clock tick: counts engagement, or marks the current place idle.
    void tick(const QDateTime& now, bool locked, double idleSeconds);
    void markLocked(const QDateTime& now);
    // The application with this identifier quit.
    void markClosed(const QString& applicationId);
    // Drops the entries without activity for more than a day.
    void prune(const QDateTime& now);
    // The left places worth going back to, best first, at most 30, each with its score.
    QList<TrailEntry> ranked(const QDateTime& now) const;

    static constexpr double idleThreshold = 300;   // seconds without input that mark a place idle
    static constexpr double activeThreshold = 60;  // input within this counts as active
    static constexpr double returnWindow = 60;     // a return within this clears the leave marks
    static constexpr double maxTickSeconds = 10;   // most engagement one tick can add
    static constexpr double maxAgeSeconds = 86400; // entries older than a day are dropped
    static constexpr double minRankedEngagement = 120;
    static constexpr int maxRanked = 30;

private:
    void leaveCurrent(const std::optional<TrailPlace>& place, const QDateTime& now);
    void arrive(const TrailPlace& place, bool isReturn, const QDateTime& now);
};

// Seconds from `from` to `to`, negative when `to` is earlier.
double secondsBetween(const QDateTime& from, const QDateTime& to);

} // namespace pinwell
