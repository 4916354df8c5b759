#pragma once

#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/storage/ContinuationStore.h"

namespace pinwell::bench {

// A cue file of `total` notes, newest first, `waiting` of them at the application `place` stands
// for and the others at another one.
inline QByteArray crowdedFile(const PinwellContext& place, int total, int waiting)
{
    PinwellContext elsewhere;
    elsewhere.applicationId = QStringLiteral("org.example.Elsewhere");
    elsewhere.applicationName = QStringLiteral("Elsewhere");
    QList<Continuation> cues;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
    for (int i = 0; i < total; ++i) {
        Continuation cue;
        const bool here =
            waiting > 0 && i % (total / waiting) == 0 && i / (total / waiting) < waiting;
        cue.context = here ? place : elsewhere;
        cue.context.createdAt = start.addSecs(60 * i);
        cue.wakeScope = PinWellScope::application;
        cue.contextKey = contextKey(cue.context, PinWellScope::application);
        cue.payload = ContinuationPayload::note(
            QStringLiteral("Cue %1 with a little more text, as notes have").arg(i));
        cue.createdAt = cue.context.createdAt;
        cues.prepend(cue);
    }
    return ContinuationStore::encode(cues, {});
}

} // namespace pinwell::bench
