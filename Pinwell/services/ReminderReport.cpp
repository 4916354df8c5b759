#include "Pinwell/services/ReminderReport.h"

#include <algorithm>

namespace pinwell {

std::optional<QDateTime> effectiveReminderDate(const Continuation& cue)
{
    if (!cue.payload.as<ContinuationPayload::Note>() || !cue.noteReminderAt ||
        !cue.noteReminderAt->isValid())
        return std::nullopt;
    if (cue.snoozedUntil)
        return cue.snoozedUntil->isValid() ? cue.snoozedUntil : std::nullopt;
    return cue.noteReminderAt;
}

qint64 floorSecondsSinceEpoch(const QDateTime& date)
{
    const qint64 ms = date.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::optional<QString> ReminderReport::deliveryKey(const Continuation& cue)
{
    const auto date = effectiveReminderDate(cue);
    if (!date)
        return std::nullopt;
    return uuidText(cue.id) + QLatin1Char(':') + QString::number(floorSecondsSinceEpoch(*date));
}

QList<QUuid> ReminderReport::catchUpCandidates(const QList<Continuation>& cues,
                                               const QDateTime& now,
                                               const QSet<QString>& ledgerKeys)
{
    struct Candidate {
        QDateTime due;
        QString text;
        QUuid id;
    };
    std::vector<Candidate> kept;
    for (const Continuation& cue : cues) {
        const auto due = effectiveReminderDate(cue);
        if (cue.completedAt || !due || *due > now)
            continue;
        if (cue.returnedAt && *cue.returnedAt >= *due)
            continue;
        if (ledgerKeys.contains(*deliveryKey(cue)))
            continue;
        kept.push_back({*due, uuidText(cue.id), cue.id});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
        return a.due != b.due ? a.due < b.due : a.text < b.text;
    });
    QList<QUuid> ids;
    ids.reserve(qsizetype(kept.size()));
    for (const Candidate& candidate : kept)
        ids.append(candidate.id);
    return ids;
}

} // namespace pinwell
