#include "Pinwell/integrations/CueSnapshot.h"

#include "Pinwell/integrations/IntegrationsDirectory.h"
#include "Pinwell/model/JsonText.h"
#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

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

// The file is written directly in the form QJsonDocument gives in its compact form (keys in
// order, UTF-8, control characters, quotes, backslashes and unpaired surrogates escaped): building
// a QJsonObject per cue and serialising it cost far more than the 500 records themselves.

// An invalid date or one outside the years 1 to 9999 is left to Qt.
void appendDate(QByteArray& out, const QDateTime& date)
{
    if (!appendJsonDate(out, date))
        appendJsonString(out, date.toUTC().toString(Qt::ISODate));
}

// One object's members, written in the order given: the callers give them sorted by key, as
// QJsonDocument writes them. The object closes when the writer goes.
class ObjectWriter {
public:
    explicit ObjectWriter(QByteArray& out) : m_out(out) { m_out.append('{'); }
    ~ObjectWriter() { m_out.append('}'); }
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    // Starts the member; its value follows in the buffer answered.
    QByteArray& key(const char* name)
    {
        const size_t length = std::strlen(name);
        char* cursor = growJsonText(m_out, qsizetype(length) + (m_empty ? 3 : 4));
        if (!m_empty)
            *cursor++ = ',';
        m_empty = false;
        *cursor++ = '"';
        cursor = std::copy_n(name, length, cursor);
        *cursor++ = '"';
        *cursor = ':';
        return m_out;
    }
    void text(const char* name, const QString& value) { appendJsonString(key(name), value); }
    void text(const char* name, const std::optional<QString>& value)
    {
        if (value)
            text(name, *value);
    }
    void date(const char* name, const QDateTime& value) { appendDate(key(name), value); }
    void date(const char* name, const std::optional<QDateTime>& value)
    {
        if (value)
            date(name, *value);
    }

private:
    QByteArray& m_out;
    bool m_empty = true;
};

void appendJson(QByteArray& out, const CueSnapshot::Place& place)
{
    ObjectWriter object(out);
    object.text("bundleId", place.applicationId);
    object.text("kind", place.kind);
    object.text("name", place.name);
    object.text("url", place.url);
}

void appendJson(QByteArray& out, const CueSnapshot::Cue& cue)
{
    ObjectWriter object(out);
    object.date("createdAt", cue.createdAt);
    object.text("detail", cue.detail);
    object.text("id", cue.id);
    object.text("kind", cue.kind);
    object.date("laterUntil", cue.laterUntil);
    appendJson(object.key("place"), cue.place);
    object.date("reminderAt", cue.reminderAt);
    object.text("status", cue.status);
    object.text("text", cue.text);
}

void appendJson(QByteArray& out, const CueSnapshot& snapshot)
{
    ObjectWriter object(out);
    object.key("cues").append('[');
    for (qsizetype i = 0; i < snapshot.cues.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendJson(out, snapshot.cues[i]);
    }
    out.append(']');
    object.date("updatedAt", snapshot.updatedAt);
    object.key("version").append(QByteArray::number(snapshot.version));
}

template <typename T> QJsonObject parsedJson(const T& value)
{
    QByteArray bytes;
    appendJson(bytes, value);
    return QJsonDocument::fromJson(bytes).object();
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
    out.id = QString::fromLatin1(cue.id.toByteArray(QUuid::WithoutBraces).toUpper());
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
    // Times are compared as milliseconds, an invalid one before every valid one as QDateTime
    // orders them.
    std::vector<std::pair<qint64, qsizetype>> open;
    open.reserve(size_t(cues.size()));
    for (qsizetype i = 0; i < cues.size(); ++i) {
        if (cues[i].isDone())
            continue;
        const QDateTime time = cues[i].lastActivityAt();
        open.emplace_back(
            time.isValid() ? time.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), i);
    }
    const auto kept = open.begin() + std::min<qsizetype>(maximumCueCount, qsizetype(open.size()));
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
    const QByteArray data = snapshot.encoded();
    // Failures pass silently: nothing depends on this file, and the next change writes again.
    QDir().mkpath(QFileInfo(location).absolutePath());
    return bool(platform::writeFileAtomically(location, data));
}

QByteArray CueSnapshot::encoded() const
{
    QByteArray out;
    // About 400 bytes a cue; the buffer grows by doubling if that is short.
    out.reserve(64 + 400 * cues.size());
    appendJson(out, *this);
    return out;
}

QJsonObject toJson(const CueSnapshot::Place& place)
{
    return parsedJson(place);
}

QJsonObject toJson(const CueSnapshot::Cue& cue)
{
    return parsedJson(cue);
}

QJsonObject toJson(const CueSnapshot& snapshot)
{
    return parsedJson(snapshot);
}

std::optional<QString> cueSnapshotLocation()
{
    std::optional<QString> folder = integrationsDirectory();
    if (!folder)
        return std::nullopt;
    return *folder + QStringLiteral("/cues-v1.json");
}

} // namespace pinwell
