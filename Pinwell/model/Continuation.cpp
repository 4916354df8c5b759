#include "Pinwell/model/Continuation.h"

#include "Pinwell/model/JsonText.h"

#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

QList<FileAttachment> Continuation::fileAttachments() const
{
    const auto* file = payload.as<ContinuationPayload::File>();
    if (!file)
        return {};
    QList<FileAttachment> all{
        FileAttachment{id, file->displayName, file->originalPath, file->bookmarkData}};
    if (additionalFileAttachments)
        all.append(*additionalFileAttachments);
    return all;
}

bool Continuation::hasStorableDates() const
{
    for (const auto& date :
         {std::optional<QDateTime>(createdAt), updatedAt, returnedAt, completedAt, snoozedUntil,
          context.lastSeenAt, noteReminderAt, std::optional<QDateTime>(context.createdAt)}) {
        if (date && !isStorableDate(*date))
            return false;
    }
    return true;
}

std::optional<QString> Continuation::extraAttachmentsLabel(const LanguageStore& language) const
{
    const qsizetype count = fileAttachments().size();
    if (count < 2)
        return std::nullopt;
    return localizedCount(count - 1, QStringLiteral("+{0} attachments"), language);
}

QDateTime Continuation::lastActivityAt() const
{
    QDateTime latest = createdAt;
    for (const std::optional<QDateTime>& date : {updatedAt, returnedAt, completedAt})
        if (date && *date > latest)
            latest = *date;
    return latest;
}

bool Continuation::isPending(const QDateTime& now) const
{
    return !completedAt && (!snoozedUntil || *snoozedUntil <= now);
}

std::optional<QString> Continuation::trimmedLinkMessage() const
{
    if (!payload.as<ContinuationPayload::Link>())
        return std::nullopt;
    return text::trimmedNonEmpty(linkMessage);
}

bool Continuation::operator==(const Continuation& o) const
{
    using text::sameText;
    return id == o.id && context == o.context && sameText(contextKey, o.contextKey) &&
           wakeScope == o.wakeScope && payload == o.payload &&
           sameText(fileMessage, o.fileMessage) && sameText(linkMessage, o.linkMessage) &&
           noteReminderAt == o.noteReminderAt &&
           sameText(reminderTimeZoneID, o.reminderTimeZoneID) &&
           additionalFileAttachments == o.additionalFileAttachments && createdAt == o.createdAt &&
           updatedAt == o.updatedAt && returnedAt == o.returnedAt && completedAt == o.completedAt &&
           snoozedUntil == o.snoozedUntil;
}

namespace {

// The stored fields, for either writer.
template <typename Writer> void writeFields(const Continuation& cue, Writer& w)
{
    w.put("id", cue.id);
    w.put("context", cue.context);
    w.put("contextKey", cue.contextKey);
    w.put("wakeScope", cue.wakeScope);
    w.put("payload", cue.payload);
    w.put("fileMessage", cue.fileMessage);
    w.put("linkMessage", cue.linkMessage);
    w.put("sandboxNoteReminderAt", cue.noteReminderAt);
    w.put("sandboxReminderTimeZoneID", cue.reminderTimeZoneID);
    w.putList("additionalFileAttachments", cue.additionalFileAttachments);
    w.put("createdAt", cue.createdAt);
    w.put("updatedAt", cue.updatedAt);
    w.put("returnedAt", cue.returnedAt);
    w.put("completedAt", cue.completedAt);
    w.put("snoozedUntil", cue.snoozedUntil);
}

} // namespace

QJsonObject toJson(const Continuation& cue, const JsonOptions& options)
{
    JsonWriter w(options);
    writeFields(cue, w);
    return w.object();
}

void writeJson(const Continuation& cue, JsonTextWriter& w)
{
    writeFields(cue, w);
}

template <> Decoded<Continuation> fromJson<Continuation>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    // The stored identity replaces it: none is made to be thrown away (ten thousand at a start).
    Continuation cue{.id = QUuid()};
    r.required(QStringLiteral("id"), cue.id);
    r.required(QStringLiteral("context"), cue.context);
    r.optional(QStringLiteral("contextKey"), cue.contextKey);
    r.optional(QStringLiteral("wakeScope"), cue.wakeScope);
    r.required(QStringLiteral("payload"), cue.payload);
    r.optional(QStringLiteral("fileMessage"), cue.fileMessage);
    r.optional(QStringLiteral("linkMessage"), cue.linkMessage);
    r.optional(QStringLiteral("sandboxNoteReminderAt"), cue.noteReminderAt);
    r.optional(QStringLiteral("sandboxReminderTimeZoneID"), cue.reminderTimeZoneID);
    r.optionalList(QStringLiteral("additionalFileAttachments"), cue.additionalFileAttachments);
    r.required(QStringLiteral("createdAt"), cue.createdAt);
    r.optional(QStringLiteral("updatedAt"), cue.updatedAt);
    r.optional(QStringLiteral("returnedAt"), cue.returnedAt);
    r.optional(QStringLiteral("completedAt"), cue.completedAt);
    r.optional(QStringLiteral("snoozedUntil"), cue.snoozedUntil);
    return r.finish(std::move(cue));
}

} // namespace pinwell
