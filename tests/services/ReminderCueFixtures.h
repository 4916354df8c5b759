/*
 * Builds cues with fixed ids and dates, so tests can predict identifiers and due times exactly.
 */
#pragma once

#include "Pinwell/model/Continuation.h"

#include <QDateTime>
#include <QUuid>

namespace pinwell::test {

// A fixed id: "0000000N-0000-4000-8000-000000000000".
inline QUuid cueID(int n)
{
    // Writes the number as eight hexadecimal digits padded with zeros, so 10 becomes 0000000a, not
    // 00000010.
    return QUuid::fromString(
        QStringLiteral("%1-0000-4000-8000-000000000000").arg(n, 8, 16, QLatin1Char('0')));
}

inline QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

// Without a time the note has no reminder at all, which several tests rely on.
inline Continuation noteCue(int n, const QString& text,
                            std::optional<QDateTime> reminderAt = std::nullopt)
{
    Continuation cue;
    cue.id = cueID(n);
    cue.payload = ContinuationPayload::note(text);
    cue.noteReminderAt = reminderAt;
    cue.createdAt = utc(2026, 1, 1, 8, 0);
    return cue;
}

// Leaves both times unset; a test that needs one sets it on the returned cue.
inline Continuation linkCue(int n, const QString& url)
{
    Continuation cue;
    cue.id = cueID(n);
    cue.payload = ContinuationPayload::link(url);
    cue.createdAt = utc(2026, 1, 1, 8, 0);
    return cue;
}

} // namespace pinwell::test
