#pragma once

#include "Pinwell/model/ContinuationPayload.h"

#include <QList>
#include <QString>
#include <variant>

namespace pinwell {

// The content of a payload that decides whether two cues hold the same thing: texts as stored,
// checklist steps without identities or skip flags, a file by its standardised path.
struct PayloadIdentity {
    struct ChecklistEntry {
        QString text;
        bool isComplete = false;
        bool operator==(const ChecklistEntry& other) const;
    };
    struct Note {
        QString text;
        bool operator==(const Note& other) const;
    };
    struct Checklist {
        QList<ChecklistEntry> entries;
        bool operator==(const Checklist& other) const = default;
    };
    struct Link {
        QString url;
        bool operator==(const Link& other) const;
    };
    struct File {
        QString path;
        bool operator==(const File& other) const;
    };

    std::variant<Note, Checklist, Link, File> value;

    explicit PayloadIdentity(const ContinuationPayload& payload);

    // A file path with "." segments removed and ".." segments resolved against the segment before
    // them (an absolute path never climbs above "/"); repeated and trailing slashes go too.
    // Symbolic links are not resolved and nothing is read from disk.
    static QString standardizedPath(const QString& path);

    bool operator==(const PayloadIdentity& other) const = default;
};

} // namespace pinwell
