#pragma once

#include "Pinwell/model/Continuation.h"
#include "Platform/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace pinwell {

class LanguageStore;

// A reduced copy of the open cues, written to "cues-v1.json" for the external launcher. The
// program only writes this file; it never reads it back.
struct CueSnapshot {
    struct Place {
        QString kind; // "folder", "document", "page", "website" or "app"
        QString name;
        std::optional<QString> applicationId;
        std::optional<QString> url;

        static Place build(const Continuation& cue);
        bool operator==(const Place& other) const = default;
    };

    struct Cue {
        QString id;
        QString kind; // "note", "link", "checklist" or "file"
        QString text;
        std::optional<QString> detail;
        QString status; // "waiting" or "later"
        QDateTime createdAt;
        std::optional<QDateTime> laterUntil;
        std::optional<QDateTime> reminderAt;
        Place place;

        static Cue build(const Continuation& cue, const QDateTime& now,
                         const LanguageStore& language);
        bool operator==(const Cue& other) const = default;
    };

    static constexpr int maximumCueCount = 500;

    int version = 1;
    QDateTime updatedAt;
    QList<Cue> cues;

    // The open cues, most recently active first (ties keep the list's order), at most 500; a
    // finished checklist's text in the chosen language.
    static CueSnapshot build(const QList<Continuation>& cues, const QDateTime& now,
                             const LanguageStore& language);

    // Builds the snapshot for the clock's current time and replaces the file at `location`
    // atomically. Best effort: a missing location or any failure leaves things as they were.
    static void write(const QList<Continuation>& cues, const std::optional<QString>& location,
                      const platform::Clock& clock, const LanguageStore& language);
    // Replaces the file at `location` with a snapshot already built, in the same way; answers
    // whether the file was written.
    static bool write(const CueSnapshot& snapshot, const QString& location);

    // The file's bytes: compact JSON with its keys in order, absent fields left out, dates as
    // ISO 8601 UTC with whole seconds.
    QByteArray encoded() const;

    bool operator==(const CueSnapshot& other) const = default;
};

// The same form as JSON objects, read back from the encoded bytes.
QJsonObject toJson(const CueSnapshot::Place& place);
QJsonObject toJson(const CueSnapshot::Cue& cue);
QJsonObject toJson(const CueSnapshot& snapshot);

// "cues-v1.json" inside the integrations folder; none when that folder cannot be located.
std::optional<QString> cueSnapshotLocation();

} // namespace pinwell
