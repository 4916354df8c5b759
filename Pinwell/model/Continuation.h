#pragma once

#include "Pinwell/model/ContinuationPayload.h"
#include "Pinwell/model/FileAttachment.h"
#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/model/PinWellScope.h"
#include "Pinwell/model/PinwellContext.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace pinwell {

// One cue: what the user left (the payload), where (the place and its key), how widely it wakes,
// and its reminder, attachments and life-cycle dates. The program's time is never read here:
// `createdAt` is set by whoever makes the cue.
struct Continuation {
    QUuid id = QUuid::createUuid();
    PinwellContext context;
    std::optional<QString> contextKey;
    std::optional<PinWellScope> wakeScope; // absent: saved without a scope (legacy matching)
    ContinuationPayload payload;
    std::optional<QString> fileMessage;
    std::optional<QString> linkMessage;
    std::optional<QDateTime> noteReminderAt;
    std::optional<QString> reminderTimeZoneID;
    std::optional<QList<FileAttachment>> additionalFileAttachments;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> returnedAt;
    std::optional<QDateTime> completedAt; // present exactly when the cue is done
    std::optional<QDateTime> snoozedUntil;

    AttachmentType type() const { return payload.kind(); }
    bool isDone() const { return completedAt.has_value(); }

    // The file references of a file cue: the payload's (carrying the cue's own id), then the
    // additional ones. Empty for every other payload.
    QList<FileAttachment> fileAttachments() const;
    // "+1 attachment", "+2 attachments", ... for a cue with more than one file, in the chosen
    // language.
    std::optional<QString> extraAttachmentsLabel(const LanguageStore& language) const;
    // The latest of the creation, update, return and completion dates.
    QDateTime lastActivityAt() const;
    // Not done, and not set aside beyond `now`.
    bool isPending(const QDateTime& now) const;
    // The link message of a link cue, trimmed; nothing when it trims to empty.
    std::optional<QString> trimmedLinkMessage() const;
    // Whether every date of the cue and of its place is one the stored forms can hold
    // (isStorableDate).
    bool hasStorableDates() const;

    bool operator==(const Continuation& other) const;
};

QJsonObject toJson(const Continuation& cue, const JsonOptions& options = {});
void writeJson(const Continuation&, JsonTextWriter&);
template <> Decoded<Continuation> fromJson<Continuation>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
