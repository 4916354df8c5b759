/*
 * Converts a cue's payload to and from its stored JSON form, compares payloads, and reduces one to
 * a line of display text. Both writers, the one that returns a QJsonObject and the one that writes
 * to a JsonTextWriter, run through the writeFields template, so their member names cannot drift
 * apart. In the other direction, fromJson first makes sure that exactly one case key is present,
 * then hands that key's value to the decoder for the case. The case is known only from which
 * variant alternative is held, so a new alternative has to be handled in kind, summary,
 * writeFields and fromJson together.
 */
#include "Pinwell/model/ContinuationPayload.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/JsonText.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {
namespace {

using platform::fail;
using platform::ok;

const QString noteKey = QStringLiteral("note");
const QString linkKey = QStringLiteral("link");
const QString checklistKey = QStringLiteral("checklist");
const QString fileKey = QStringLiteral("file");
const QString unlabeled = QStringLiteral("_0");

// The first unfinished step in list order wins, so the skipped flags matter only when every step
// is finished. With A finished and skipped and B unfinished, the result is B's text; once B is
// finished too, it is "No remaining steps". An empty list gives "Checklist complete".
QString checklistSummary(const QList<ChecklistItem>& items, const LanguageStore& language)
{
    bool anySkipped = false;
    for (const ChecklistItem& item : items) {
        if (!item.isFinished())
            return item.text;
        anySkipped = anySkipped || item.skipped.value_or(false);
    }
    return language.lookup(anySkipped ? QStringLiteral("No remaining steps")
                                      : QStringLiteral("Checklist complete"));
}

// Reads a case whose single value sits under "_0"; caseValue is the inner object, {"_0":"text"}.
// The reader sees only that inner value, so the case name is handed to the error through
// inside(key).
template <typename T, typename Make>
Decoded<ContinuationPayload> decodeUnlabeled(const JsonInput& caseValue, const QString& key,
                                             const JsonOptions& o, Make make)
{
    JsonReader r(caseValue, o);
    T value{};
    r.required(unlabeled, value);
    Decoded<T> decoded = r.finish(std::move(value));
    if (decoded.isError())
        return fail(decoded.error().inside(key));
    return ok(make(std::move(decoded).value()));
}

// Kept apart from decodeUnlabeled because a list is read with requiredList, not required.
Decoded<ContinuationPayload> decodeChecklist(const JsonInput& caseValue, const JsonOptions& o)
{
    JsonReader r(caseValue, o);
    QList<ChecklistItem> items;
    r.requiredList(unlabeled, items);
    Decoded<QList<ChecklistItem>> decoded = r.finish(std::move(items));
    if (decoded.isError())
        return fail(decoded.error().inside(checklistKey));
    return ok(ContinuationPayload::checklist(std::move(decoded).value()));
}

// The three members sit directly in the case object, with no "_0" level. Only bookmarkData may be
// absent.
Decoded<ContinuationPayload> decodeFile(const JsonInput& caseValue, const JsonOptions& o)
{
    JsonReader r(caseValue, o);
    ContinuationPayload::File file;
    r.required(QStringLiteral("displayName"), file.displayName);
    r.required(QStringLiteral("originalPath"), file.originalPath);
    r.optional(QStringLiteral("bookmarkData"), file.bookmarkData);
    Decoded<ContinuationPayload::File> decoded = r.finish(std::move(file));
    if (decoded.isError())
        return fail(decoded.error().inside(fileKey));
    return ok(ContinuationPayload{std::move(decoded).value()});
}

} // namespace

// Canonically equivalent texts count as equal here, so an accented letter stored as one code point
// matches the same letter stored as base plus combining mark. The variant compares alternatives
// first, so a note never equals a link with the same characters.
bool ContinuationPayload::Note::operator==(const Note& other) const
{
    return text::sameText(text, other.text);
}

bool ContinuationPayload::Link::operator==(const Link& other) const
{
    return text::sameText(url, other.url);
}

// Unlike the two texts, the bookmark is compared byte for byte, and an absent one differs from one
// that is present but empty.
bool ContinuationPayload::File::operator==(const File& other) const
{
    return text::sameText(displayName, other.displayName) &&
           text::sameText(originalPath, other.originalPath) && bookmarkData == other.bookmarkData;
}

AttachmentType ContinuationPayload::kind() const
{
    // The numbers are positions in the variant's declaration: Note 0, Link 1, Checklist 2, File 3.
    // Reordering the alternatives there without changing this switch would report the wrong type.
    switch (value.index()) {
    case 0:
        return AttachmentType::note;
    case 1:
        return AttachmentType::link;
    case 2:
        return AttachmentType::checklist;
    default:
        return AttachmentType::file;
    }
}

QString ContinuationPayload::summary(const LanguageStore& language) const
{
    if (const Note* note = as<Note>())
        return note->text;
    if (const Link* link = as<Link>())
        return link->url;
    if (const File* file = as<File>())
        return file->displayName;
    // A payload that is none of the three above holds a checklist, which is why the pointer is
    // used without a test.
    return checklistSummary(as<Checklist>()->items, language);
}

namespace {

// The stored form of each case: an object whose one member, named after the case, holds the
// case's values.
template <typename Writer> void writeFields(const ContinuationPayload& payload, Writer& w)
{
    // The lambdas take auto& so that the same bodies compile for whichever writer type putObject
    // passes in.
    if (const auto* note = payload.as<ContinuationPayload::Note>()) {
        w.putObject(noteKey, [note](auto& inner) { inner.put(unlabeled, note->text); });
    } else if (const auto* link = payload.as<ContinuationPayload::Link>()) {
        w.putObject(linkKey, [link](auto& inner) { inner.put(unlabeled, link->url); });
    } else if (const auto* checklist = payload.as<ContinuationPayload::Checklist>()) {
        w.putObject(checklistKey,
                    [checklist](auto& inner) { inner.putList(unlabeled, checklist->items); });
    } else {
        const auto* file = payload.as<ContinuationPayload::File>();
        w.putObject(fileKey, [file](auto& inner) {
            inner.put("displayName", file->displayName);
            inner.put("originalPath", file->originalPath);
            inner.put("bookmarkData", file->bookmarkData);
        });
    }
}

} // namespace

QJsonObject toJson(const ContinuationPayload& payload, const JsonOptions& options)
{
    JsonWriter w(options);
    writeFields(payload, w);
    return w.object();
}

void writeJson(const ContinuationPayload& payload, JsonTextWriter& w)
{
    writeFields(payload, w);
}

template <>
Decoded<ContinuationPayload> fromJson<ContinuationPayload>(const JsonInput& v, const JsonOptions& o)
{
    if (!v.isObject())
        return fail(json::typeMismatch("an object"));
    const JsonInput& object = v;
    // Only the four case names are counted: {} gives 0 and an object with both "note" and "link"
    // gives 2, and both are refused. An unknown extra key is not counted and does not stop the
    // read.
    int cases = 0;
    for (const QString& key : {noteKey, linkKey, checklistKey, fileKey})
        cases += object.contains(key) ? 1 : 0;
    if (cases != 1)
        return fail(DecodeError{DecodeError::Kind::typeMismatch,
                                {},
                                QStringLiteral("Invalid number of keys found, expected one.")});
    if (object.contains(noteKey))
        return decodeUnlabeled<QString>(object.value(noteKey), noteKey, o,
                                        &ContinuationPayload::note);
    if (object.contains(linkKey))
        return decodeUnlabeled<QString>(object.value(linkKey), linkKey, o,
                                        &ContinuationPayload::link);
    if (object.contains(checklistKey))
        return decodeChecklist(object.value(checklistKey), o);
    // With exactly one case key present and the other three ruled out, it must be fileKey.
    return decodeFile(object.value(fileKey), o);
}

} // namespace pinwell
