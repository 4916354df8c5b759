#include "Pinwell/integrations/CueSnapshot.h"

#include "Pinwell/integrations/IntegrationsDirectory.h"
#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>

namespace pinwell {

namespace {

std::optional<QString> nonEmptyTrimmed(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString kindText(const ContinuationPayload& payload)
{
    switch (payload.kind()) {
    case AttachmentType::note:
        return QStringLiteral("note");
    case AttachmentType::checklist:
        return QStringLiteral("checklist");
    case AttachmentType::link:
        return QStringLiteral("link");
    case AttachmentType::file:
        return QStringLiteral("file");
    }
    return QStringLiteral("note");
}

QString checklistProgress(const QList<ChecklistItem>& items)
{
    const auto finished = std::count_if(
        items.begin(), items.end(), [](const ChecklistItem& item) { return item.isFinished(); });
    return QStringLiteral("%1 of %2").arg(qlonglong(finished)).arg(items.size());
}

std::optional<QString> detailOf(const Continuation& cue)
{
    switch (cue.payload.kind()) {
    case AttachmentType::note:
        return std::nullopt;
    case AttachmentType::link:
        return cue.trimmedLinkMessage();
    case AttachmentType::checklist:
        return checklistProgress(cue.payload.as<ContinuationPayload::Checklist>()->items);
    case AttachmentType::file:
        return nonEmptyTrimmed(cue.fileMessage);
    }
    return std::nullopt;
}

bool wakesOnWeb(const std::optional<PinWellScope>& scope)
{
    return !scope || *scope == PinWellScope::page || *scope == PinWellScope::website;
}

// The host of a stored address, or none when it is no URL with a host.
std::optional<QString> hostOf(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    QString host = url.host();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

QString appPlaceName(const PinwellContext& context)
{
    if (std::optional<QString> name = nonEmptyTrimmed(context.applicationName))
        return *name;
    const QString title = context.placeTitle();
    if (!title.isEmpty())
        return title;
    return QStringLiteral("Unknown place");
}

QString isoDate(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODate);
}

} // namespace

CueSnapshot::Place CueSnapshot::Place::build(const Continuation& cue)
{
    const PinwellContext& context = cue.context;
    Place place;
    place.applicationId = context.applicationId;
    if (context.fileManagerFolder) {
        place.kind = QStringLiteral("folder");
        place.name = context.fileManagerFolder->displayName;
        place.url = context.fileManagerFolder->normalizedURL;
        return place;
    }
    if (context.documentContext) {
        place.kind = QStringLiteral("document");
        place.name = context.documentContext->displayName;
        return place;
    }
    if (context.urlString && wakesOnWeb(cue.wakeScope)) {
        if (std::optional<QString> host = hostOf(*context.urlString)) {
            const bool page = cue.wakeScope == PinWellScope::page;
            const QString title = context.windowTitle.value_or(QString());
            place.kind = page ? QStringLiteral("page") : QStringLiteral("website");
            place.name = page && !title.isEmpty() ? title : *host;
            place.url = *context.urlString;
            return place;
        }
    }
    place.kind = QStringLiteral("app");
    place.name = appPlaceName(context);
    return place;
}

CueSnapshot::Cue CueSnapshot::Cue::build(const Continuation& cue, const QDateTime& now,
                                         const LanguageStore& language)
{
    Cue out;
    out.id = cue.id.toString(QUuid::WithoutBraces).toUpper();
    out.kind = kindText(cue.payload);
    out.text = cue.payload.summary(language);
    out.detail = detailOf(cue);
    if (cue.snoozedUntil && *cue.snoozedUntil > now)
        out.laterUntil = cue.snoozedUntil;
    out.status = out.laterUntil ? QStringLiteral("later") : QStringLiteral("waiting");
    out.createdAt = cue.createdAt;
    out.reminderAt = cue.noteReminderAt;
    out.place = Place::build(cue);
    return out;
}

CueSnapshot CueSnapshot::build(const QList<Continuation>& cues, const QDateTime& now,
                               const LanguageStore& language)
{
    // Each cue's time is worked out once, and only the cues kept are put in order; the earlier
    // in the list comes first among equal times.
    QList<std::pair<QDateTime, qsizetype>> open;
    open.reserve(cues.size());
    for (qsizetype i = 0; i < cues.size(); ++i) {
        if (!cues[i].isDone())
            open.append({cues[i].lastActivityAt(), i});
    }
    const auto kept = open.begin() + std::min<qsizetype>(maximumCueCount, open.size());
    std::partial_sort(open.begin(), kept, open.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });

    CueSnapshot snapshot;
    snapshot.updatedAt = now;
    snapshot.cues.reserve(kept - open.begin());
    for (auto it = open.begin(); it != kept; ++it)
        snapshot.cues.append(Cue::build(cues[it->second], now, language));
    return snapshot;
}

void CueSnapshot::write(const QList<Continuation>& cues, const std::optional<QString>& location,
                        const platform::Clock& clock, const LanguageStore& language)
{
    if (!location)
        return;
    (void)write(build(cues, clock.now(), language), *location);
}

bool CueSnapshot::write(const CueSnapshot& snapshot, const QString& location)
{
    const QByteArray data = QJsonDocument(toJson(snapshot)).toJson(QJsonDocument::Compact);
    // Failures pass silently: nothing depends on this file, and the next change writes again.
    QDir().mkpath(QFileInfo(location).absolutePath());
    return bool(platform::writeFileAtomically(location, data));
}

QJsonObject toJson(const CueSnapshot::Place& place)
{
    QJsonObject out{{"kind", place.kind}, {"name", place.name}};
    if (place.applicationId)
        out.insert("bundleId", *place.applicationId);
    if (place.url)
        out.insert("url", *place.url);
    return out;
}

QJsonObject toJson(const CueSnapshot::Cue& cue)
{
    QJsonObject out{{"id", cue.id},
                    {"kind", cue.kind},
                    {"text", cue.text},
                    {"status", cue.status},
                    {"createdAt", isoDate(cue.createdAt)},
                    {"place", toJson(cue.place)}};
    if (cue.detail)
        out.insert("detail", *cue.detail);
    if (cue.laterUntil)
        out.insert("laterUntil", isoDate(*cue.laterUntil));
    if (cue.reminderAt)
        out.insert("reminderAt", isoDate(*cue.reminderAt));
    return out;
}

QJsonObject toJson(const CueSnapshot& snapshot)
{
    QJsonArray cues;
    for (const CueSnapshot::Cue& cue : snapshot.cues)
        cues.append(toJson(cue));
    return QJsonObject{
        {"version", snapshot.version}, {"updatedAt", isoDate(snapshot.updatedAt)}, {"cues", cues}};
}

std::optional<QString> cueSnapshotLocation()
{
    std::optional<QString> folder = integrationsDirectory();
    if (!folder)
        return std::nullopt;
    return *folder + QStringLiteral("/cues-v1.json");
}

} // namespace pinwell
