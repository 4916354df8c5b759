#include "ContinuationStore.h"

#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/CueText.h"
#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/model/JsonText.h"
#include "Pinwell/model/JsonTree.h"
#include "Pinwell/storage/ContinuationDuplicates.h"
#include "Pinwell/storage/StorageFiles.h"
#include "Pinwell/storage/WrittenCueText.h"
#include "Platform/AtomicFile.h"
#include "Platform/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QSet>
#include <thread>
#include <vector>

namespace pinwell {

using platform::fail;
using platform::ok;

namespace {

constexpr int schemaVersion = 1;
const JsonOptions fileJson{JsonDateForm::iso8601Seconds};

StorageStatus validateAll(const QList<Continuation>& cues, const QList<RecentlyDeletedCue>& deleted)
{
    for (const Continuation& cue : cues) {
        if (!duplicates::validateAttachmentGroup(cue))
            return fail(StorageError(RepositoryError::invalidAttachmentGroup()));
    }
    for (const RecentlyDeletedCue& entry : deleted) {
        if (!duplicates::validateAttachmentGroup(entry.cue))
            return fail(StorageError(RepositoryError::invalidAttachmentGroup()));
    }
    return ok();
}

// The reader refuses a date it could not read back, so a file is never written with one.
StorageStatus checkDates(const QList<Continuation>& cues, const QList<RecentlyDeletedCue>& deleted)
{
    const bool storable =
        std::all_of(cues.begin(), cues.end(),
                    [](const Continuation& cue) { return cue.hasStorableDates(); }) &&
        std::all_of(deleted.begin(), deleted.end(), [](const RecentlyDeletedCue& entry) {
            return isStorableDate(entry.deletedAt) && entry.cue.hasStorableDates();
        });
    if (!storable)
        return fail(StorageError(RepositoryError::invalidDate()));
    return ok();
}

// The cues in Recently Deleted are kept as decoded, not as read, so only they change.
void canonicalizeDeletedKeys(QList<RecentlyDeletedCue>& deleted)
{
    for (RecentlyDeletedCue& entry : deleted) {
        entry.cue = cue_text::withCleanReferences(std::move(entry.cue));
        if (entry.cue.contextKey)
            entry.cue.contextKey = canonicalContextKey(*entry.cue.contextKey);
    }
}

// Puts `text` at `path` inside `object`, whose objects on the way are kept with all they hold.
void setText(QJsonObject& object, QStringView path, const QString& text)
{
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0) {
        object.insert(path, text);
        return;
    }
    QJsonObject inner = object.value(path.left(dot)).toObject();
    setText(inner, path.sliced(dot + 1), text);
    object.insert(path.left(dot), inner);
}

// A control character an earlier version or a hand edit left in a cue's references is cleaned
// as it would be where a cue enters, in the cues and in the JSON they were read from alike; the
// rest of each cue's JSON, members unknown to this version too, stays as read.
void cleanReferences(QList<Continuation>& cues, QJsonArray& encodedCues, QSet<qsizetype>& changed)
{
    for (qsizetype i = 0; i < cues.size(); ++i) {
        if (!cue_text::needsCleanReferences(cues[i]))
            continue;
        const Continuation clean = cue_text::withCleanReferences(cues[i]);
        QJsonObject object = encodedCues.at(i).toObject();
        if (const auto* link = clean.payload.as<ContinuationPayload::Link>())
            setText(object, u"payload.link._0", link->url);
        const auto put = [&object](QStringView path, const std::optional<QString>& text) {
            if (text)
                setText(object, path, *text);
        };
        put(u"context.urlString", clean.context.urlString);
        put(u"context.applicationBundleIdentifier", clean.context.applicationId);
        put(u"contextKey", clean.contextKey);
        cues[i] = clean;
        encodedCues.replace(i, object);
        changed.insert(i);
    }
}

// Keys stored by earlier versions are put in the form keys are computed in now, in the cues and
// in the JSON they were read from alike.
void canonicalizeKeys(QList<Continuation>& cues, QJsonArray& encodedCues,
                      QList<RecentlyDeletedCue>& deleted, QSet<qsizetype>& changed)
{
    for (qsizetype i = 0; i < cues.size(); ++i) {
        if (!cues[i].contextKey)
            continue;
        const QString key = canonicalContextKey(*cues[i].contextKey);
        if (key == *cues[i].contextKey)
            continue;
        cues[i].contextKey = key;
        QJsonObject object = encodedCues.at(i).toObject();
        object.insert("contextKey", key);
        encodedCues.replace(i, object);
        changed.insert(i);
    }
    canonicalizeDeletedKeys(deleted);
}

// A later cue of the file with the identity of an earlier one (a file merged or edited by hand)
// gets an identity of its own, so that a change to one of them never replaces the other. The
// new identity follows from the cue and its position, so the same file always reads the same.
int giveRepeatedIdentitiesAnew(QList<Continuation>& cues, QJsonArray& encodedCues,
                               QSet<qsizetype>& changed)
{
    QSet<QUuid> taken;
    taken.reserve(cues.size());
    for (const Continuation& cue : cues)
        taken.insert(cue.id);
    if (taken.size() == cues.size())
        return 0;
    QSet<QUuid> seen;
    int renewed = 0;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        if (!seen.contains(cues[i].id)) {
            seen.insert(cues[i].id);
            continue;
        }
        QJsonObject object = encodedCues.at(i).toObject();
        QUuid fresh = cues[i].id;
        do {
            fresh =
                QUuid::createUuidV5(fresh, QJsonDocument(object).toJson(QJsonDocument::Compact) +
                                               QByteArray::number(i));
        } while (taken.contains(fresh));
        taken.insert(fresh);
        seen.insert(fresh);
        cues[i].id = fresh;
        object.insert("id", uuidText(fresh));
        encodedCues.replace(i, object);
        changed.insert(i);
        ++renewed;
    }
    return renewed;
}

QList<RecentlyDeletedCue> liveEntries(const QList<RecentlyDeletedCue>& entries,
                                      const QDateTime& now,
                                      const std::optional<QUuid>& without = std::nullopt)
{
    QList<RecentlyDeletedCue> live;
    for (const RecentlyDeletedCue& entry : entries) {
        if (entry.isLive(now) && entry.cue.id != without)
            live.append(entry);
    }
    return live;
}

// Decodes the cues of [begin, end) into their places, stopping at the first failure.
std::optional<DecodeError> decodeRange(const QList<JsonInput>& array, qsizetype begin,
                                       qsizetype end, Continuation* out)
{
    for (qsizetype i = begin; i < end; ++i) {
        Decoded<Continuation> cue = fromJson<Continuation>(array.at(i), fileJson);
        if (!cue)
            return cue.error().inside(QString("[%1]").arg(i)).inside("continuations");
        out[i] = std::move(cue).value();
    }
    return std::nullopt;
}

// A large file's cues are decoded on a few threads at once, each into its part of one list; the
// first failure in file order is the one reported, as if they had been decoded one after another.
Decoded<QList<Continuation>> decodeCues(const JsonInput& value)
{
    if (value.isUndefined())
        return fail(DecodeError{DecodeError::Kind::keyNotFound, "continuations",
                                "No value associated with key."});
    if (!value.isArray())
        return fail(json::typeMismatch("an array").inside("continuations"));
    const QList<JsonInput> array = value.elements();
    const qsizetype chunks =
        array.size() < 1024 ? 1 : std::clamp<qsizetype>(std::thread::hardware_concurrency(), 1, 4);
    const qsizetype step = (array.size() + chunks - 1) / chunks;
    // Places for the decoded cues, each to be overwritten: made without an identity of their own.
    QList<Continuation> cues(array.size(), Continuation{.id = QUuid()});
    Continuation* places = cues.data();
    std::vector<std::optional<DecodeError>> errors{std::size_t(chunks)};
    auto decodeChunk = [&](qsizetype c) {
        const qsizetype begin = std::min(array.size(), c * step);
        const qsizetype end = std::min(array.size(), begin + step);
        errors[std::size_t(c)] = decodeRange(array, begin, end, places);
    };
    // The first chunk too has a thread of its own: the cues then take their memory from other
    // heaps than a file parsed by Qt, so that once freed the file's memory goes back to the system
    // whole, not held page by page by the cues' texts between its pieces (20 MB at 10,000 cues).
    std::vector<std::thread> workers;
    for (qsizetype c = chunks > 1 ? 0 : 1; c < chunks; ++c)
        workers.emplace_back(decodeChunk, c);
    if (chunks == 1)
        decodeChunk(0);
    for (std::thread& worker : workers)
        worker.join();
    for (const auto& error : errors) {
        if (error)
            return fail(*error);
    }
    return ok(std::move(cues));
}

// Whether a read leaves every cue as the file holds it: no key to put in today's form, no
// reference to clean, no identity held twice.
bool needsNoChange(const QList<Continuation>& cues)
{
    QSet<QUuid> identities;
    identities.reserve(cues.size());
    for (const Continuation& cue : cues) {
        if (cue.contextKey && canonicalContextKey(*cue.contextKey) != *cue.contextKey)
            return false;
        if (cue_text::needsCleanReferences(cue))
            return false;
        identities.insert(cue.id);
    }
    return identities.size() == cues.size();
}

// The members of the file's object this version does not know (written by a later one, or by
// hand): kept as they are and written back with the file.
bool isKnownMember(QStringView key)
{
    return key == u"continuations" || key == u"recentlyDeleted" || key == u"schemaVersion";
}

QJsonObject otherMembers(const QJsonObject& file)
{
    QJsonObject others;
    for (auto member = file.begin(); member != file.end(); ++member) {
        if (!isKnownMember(member.key()))
            others.insert(member.key(), member.value());
    }
    return others;
}

QJsonObject otherMembers(const JsonTreeValue& file)
{
    QJsonObject others;
    for (const QString& key : file.keys()) {
        if (isKnownMember(key))
            continue;
        // Qt reads the value, as it would read the whole file.
        const QByteArray value = "[" + file.value(key).text().toByteArray() + "]";
        others.insert(key, QJsonDocument::fromJson(value).array().at(0));
    }
    return others;
}

// The file read in the faster form (JsonTree), where it is of this version and needs no change
// on reading; nothing otherwise, for the full reading to decode the file, change what it must and
// report what is wrong, as it always has.
std::optional<ContinuationStore::Contents> decodeOutline(const JsonTree& tree,
                                                         const QByteArray& bytes)
{
    const JsonInput object = tree.root();
    JsonReader reader(object, fileJson);
    qint64 storedVersion = 0;
    std::optional<QList<RecentlyDeletedCue>> deleted;
    reader.required("schemaVersion", storedVersion);
    reader.optionalList("recentlyDeleted", deleted);
    if (reader.failed() || storedVersion != schemaVersion)
        return std::nullopt;
    const JsonTreeValue list = tree.root().value(u"continuations");
    auto cues = decodeCues(list);
    if (!cues || !needsNoChange(cues.value()))
        return std::nullopt;
    ContinuationStore::Contents contents;
    contents.cues = std::move(cues).value();
    contents.deleted = deleted.value_or(QList<RecentlyDeletedCue>{});
    canonicalizeDeletedKeys(contents.deleted);
    contents.source = bytes;
    contents.otherMembers = otherMembers(tree.root());
    const std::vector<JsonTreeValue> elements = list.elements();
    contents.cueTexts.reserve(qsizetype(elements.size()));
    for (const JsonTreeValue& cue : elements)
        contents.cueTexts.append(cue.text());
    return contents;
}

// The file's text around the cues' own: the other members are written as the whole file would
// have been, and the cues' texts go into the list in their place, as the file's object would
// have held them.
QByteArray fileText(const EncodedCueList& cues, const QList<RecentlyDeletedCue>& deleted,
                    const QJsonObject& others)
{
    QJsonObject rest = others;
    rest.insert("schemaVersion", schemaVersion);
    rest.insert("recentlyDeleted", json::listToJson(deleted, fileJson));
    rest.insert("continuations", QJsonArray());
    const QByteArray frame = jsonDocumentText(QJsonDocument(rest), QJsonDocument::Indented);
    // A member of the file's object is the only line indented by four spaces that begins with a
    // key; nothing inside a string breaks a line.
    static constexpr QByteArrayView emptyList("\n    \"continuations\": [\n");
    const qsizetype listStart = frame.indexOf(emptyList) + emptyList.size();
    QByteArray text;
    text.reserve(frame.size() + cues.joined().size() + 32);
    text += QByteArrayView(frame).first(listStart);
    text += cues.joined();
    if (!cues.isEmpty())
        text += '\n';
    text += QByteArrayView(frame).sliced(listStart); // "    ]" and what follows
    return text;
}

} // namespace

ContinuationStore::ContinuationStore(QString filePath, const platform::Clock& clock)
    : m_filePath(std::move(filePath)), m_clock(clock)
{
}

QByteArray ContinuationStore::cueText(const QJsonObject& cue)
{
    // Two levels in: under the file's object and inside its list.
    const QByteArray alone = jsonDocumentText(QJsonDocument(cue), QJsonDocument::Indented);
    QByteArray text;
    text.reserve(alone.size() + 8 * (alone.count('\n') + 1));
    qsizetype start = 0;
    while (start < alone.size()) {
        qsizetype end = alone.indexOf('\n', start);
        if (end < 0)
            end = alone.size();
        if (start > 0)
            text += '\n';
        text += "        ";
        text += QByteArrayView(alone).sliced(start, end - start);
        start = end + 1;
    }
    return text;
}

QByteArray ContinuationStore::encodedCue(const Continuation& cue)
{
    // Written directly in cueText's form; through a QJsonObject only where a value needs Qt's own
    // form.
    QByteArray text("        ");
    JsonTextWriter writer(2, fileJson);
    writeJson(cue, writer);
    if (writer.finishInto(text))
        return text;
    return cueText(toJson(cue, fileJson));
}

QByteArray ContinuationStore::encode(const QList<Continuation>& cues,
                                     const QList<RecentlyDeletedCue>& deleted)
{
    QJsonObject envelope;
    envelope.insert("schemaVersion", schemaVersion);
    envelope.insert("continuations", json::listToJson(cues, fileJson));
    envelope.insert("recentlyDeleted", json::listToJson(deleted, fileJson));
    return jsonDocumentText(QJsonDocument(envelope), QJsonDocument::Indented);
}

QJsonObject ContinuationStore::Contents::cueObject(qsizetype position) const
{
    if (cueTexts.isEmpty())
        return encodedCues.at(position).toObject();
    return QJsonDocument::fromJson(cueTexts.at(position).toByteArray()).object();
}

StorageResult<ContinuationStore::Contents> ContinuationStore::decode(const QByteArray& bytes)
{
    // The outline reader takes what Qt's takes, and also tells of a key given twice in one
    // object, where Qt would keep the last copy and drop the others: such a file is damaged
    // (merged or edited by hand) and is refused whole, so that no save writes the loss in.
    const std::optional<JsonTree> tree = JsonTree::parse(bytes);
    if (!tree)
        return fail(StorageError(json::dataCorrupted("The given data was not valid JSON.")));
    if (tree->hasAmbiguousKeys())
        return fail(StorageError(json::dataCorrupted(
            "The given data was not valid JSON: an object holds a key more than once.")));
    std::optional<Contents> read = decodeOutline(*tree, bytes);
    if (!read) {
        StorageResult<Contents> byQt = decodeByQt(bytes);
        if (!byQt)
            return byQt;
        read = std::move(byQt).value();
    }
    read->writtenTexts = written_cue_text::of(*tree, tree->root().value(u"continuations"));
    return ok(std::move(*read));
}

StorageResult<ContinuationStore::Contents> ContinuationStore::decodeByQt(const QByteArray& bytes)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(StorageError(json::dataCorrupted("The given data was not valid JSON.")));
    if (!document.isObject())
        return fail(StorageError(json::typeMismatch("a dictionary")));
    const QJsonObject object = document.object();
    // The version is looked at first, so that a file of a later version is reported as such even
    // when its cues have another form.
    const QJsonValue version = object.value("schemaVersion");
    if (version.isDouble() && version.toDouble() == double(version.toInteger()) &&
        version.toInteger() != schemaVersion)
        return fail(StorageError(RepositoryError::unsupportedSchema(version.toInteger())));

    JsonReader reader(object, fileJson);
    qint64 storedVersion = 0;
    std::optional<QList<RecentlyDeletedCue>> deleted;
    reader.required("schemaVersion", storedVersion);
    if (reader.failed())
        return fail(StorageError(reader.finish(0).error()));
    auto cues = decodeCues(object.value("continuations"));
    if (!cues)
        return fail(StorageError(cues.error()));
    reader.optionalList("recentlyDeleted", deleted);
    if (reader.failed())
        return fail(StorageError(reader.finish(0).error()));
    if (storedVersion != schemaVersion)
        return fail(StorageError(RepositoryError::unsupportedSchema(storedVersion)));
    Contents contents{std::move(cues).value(), deleted.value_or(QList<RecentlyDeletedCue>{}),
                      object.value("continuations").toArray()};
    contents.otherMembers = otherMembers(object);
    cleanReferences(contents.cues, contents.encodedCues, contents.changedCues);
    canonicalizeKeys(contents.cues, contents.encodedCues, contents.deleted, contents.changedCues);
    return ok(std::move(contents));
}

StorageResult<QList<Continuation>> ContinuationStore::load()
{
    if (auto loaded = ensureLoaded(); !loaded)
        return fail(loaded.error());
    return ok(*m_cache);
}

StorageStatus ContinuationStore::ensureLoaded()
{
    if (m_cache)
        return ok();
    auto bytes = storage::readFile(m_filePath, maxFileBytes);
    if (!bytes) {
        if (bytes.error().code != FileError::Code::noSuchFile)
            return fail(StorageError(bytes.error()));
        m_cache = QList<Continuation>{};
        m_encodedCues = EncodedCues{};
        return ok();
    }
    auto contents = decode(bytes.value());
    if (!contents) {
        StorageError error = contents.error();
        if (error.as<DecodeError>())
            error.filePath = m_filePath;
        return fail(std::move(error));
    }
    if (auto valid = validateAll(contents.value().cues, contents.value().deleted); !valid)
        return fail(valid.error());
    Contents& read = contents.value();
    // A file read in the faster form has no identity twice.
    if (read.cueTexts.isEmpty())
        m_renewedIdentities =
            giveRepeatedIdentitiesAnew(read.cues, read.encodedCues, read.changedCues);
    m_cache = std::move(read.cues);
    m_deleted = std::move(read.deleted);
    m_otherMembers = std::move(read.otherMembers);
    // A cue read from the file is written back as the JSON it was read from: as the file's own
    // text where the file holds it as this program writes it, else encoded again.
    const QList<QByteArrayView>& texts = read.writtenTexts;
    const bool textsFit = texts.size() == m_cache->size();
    // The usual file: every cue as the program writes it, kept in the file's own text.
    const bool allTexts = textsFit && read.changedCues.isEmpty() &&
                          std::none_of(texts.begin(), texts.end(),
                                       [](QByteArrayView text) { return text.isEmpty(); });
    if (allTexts) {
        if (auto inPlace = EncodedCues::within(bytes.value(), texts)) {
            m_encodedCues = std::move(*inPlace);
            return ok();
        }
    }
    EncodedCues encoded;
    encoded.reserve(m_cache->size(), bytes.value().size());
    for (qsizetype i = 0; i < m_cache->size(); ++i) {
        const QByteArrayView text = textsFit ? texts.at(i) : QByteArrayView();
        if (!text.isEmpty() && !read.changedCues.contains(i))
            encoded.append(text);
        else
            encoded.append(cueText(read.cueObject(i)));
    }
    m_encodedCues = std::move(encoded);
    return ok();
}

StorageStatus ContinuationStore::write(const QList<Continuation>& cues,
                                       const QList<RecentlyDeletedCue>& deleted)
{
    EncodedCues encoded;
    for (const Continuation& cue : cues)
        encoded.append(encodedCue(cue));
    return writeEncoded(cues, encoded, deleted);
}

StorageStatus ContinuationStore::writeEncoded(const QList<Continuation>& cues,
                                              const EncodedCues& encodedCues,
                                              const QList<RecentlyDeletedCue>& deleted)
{
    if (auto valid = validateAll(cues, deleted); !valid)
        return valid;
    if (auto dated = checkDates(cues, deleted); !dated)
        return dated;
    if (auto written = writeText(encodedCues, deleted); !written)
        return written;
    m_cache = cues;
    m_encodedCues = encodedCues;
    m_deleted = deleted;
    return ok();
}

StorageStatus ContinuationStore::writeText(const EncodedCues& encodedCues,
                                           const QList<RecentlyDeletedCue>& deleted) const
{
    if (auto folder = storage::createFolders(QFileInfo(m_filePath).absolutePath()); !folder)
        return fail(StorageError(folder.error()));
    const QByteArray bytes = fileText(encodedCues, deleted, m_otherMembers);
    if (bytes.size() > maxFileBytes)
        return fail(StorageError(FileError::of(FileError::Code::writeOutOfSpace, m_filePath)));
    if (auto written = storage::writeFile(m_filePath, bytes); !written)
        return fail(StorageError(written.error()));
    return ok();
}

StorageResult<SaveOutcome> ContinuationStore::save(const Continuation& cue)
{
    return saveAll({cue}).constFirst();
}

QList<StorageResult<SaveOutcome>> ContinuationStore::saveAll(const QList<Continuation>& cues)
{
    QList<StorageResult<SaveOutcome>> answers;
    if (auto loaded = ensureLoaded(); !loaded) {
        for (qsizetype i = 0; i < cues.size(); ++i)
            answers.append(fail(loaded.error()));
        return answers;
    }
    // The cached cues were checked when they were read or written. The new ones are added to the
    // cached lists in place and taken off again when the write fails: a copy of the whole list
    // for a few more cues would cost more than the write itself.
    const qsizetype stored = m_cache->size();
    for (const Continuation& cue : cues)
        answers.append(admit(cue));
    if (m_cache->size() == stored)
        return answers;
    if (auto written = writeText(m_encodedCues, m_deleted); !written) {
        QSet<QUuid> unsaved;
        while (m_cache->size() > stored) {
            unsaved.insert(m_cache->takeLast().id);
            m_encodedCues.removeAt(m_encodedCues.size() - 1);
        }
        // A cue that repeated one of these is no more stored than they are.
        for (StorageResult<SaveOutcome>& answer : answers) {
            if (answer && unsaved.contains(answer.value().cue.id))
                answer = fail(written.error());
        }
    }
    return answers;
}

StorageResult<SaveOutcome> ContinuationStore::admit(const Continuation& cue)
{
    if (!duplicates::validateAttachmentGroup(cue))
        return fail(StorageError(RepositoryError::invalidAttachmentGroup()));
    auto duplicate = duplicates::findDuplicate(cue, *m_cache, m_clock.now());
    if (!duplicate)
        return fail(StorageError(duplicate.error()));
    if (duplicate.value())
        return ok(SaveOutcome::duplicate(*duplicate.value()));
    if (auto dated = checkDates({cue}, {}); !dated)
        return fail(dated.error());
    m_cache->append(cue);
    m_encodedCues.append(encodedCue(cue));
    return ok(SaveOutcome::inserted(cue));
}

StorageStatus ContinuationStore::update(const Continuation& cue)
{
    return updateAll({cue});
}

namespace {

bool keepUnknownMembers(const QJsonValue& read, const QJsonValue& known, QJsonValue& changed);

// Puts into `changed` (the JSON this version writes for a cue after a change) the members of
// `read` (the cue's JSON as the file held it) that this version does not know: those missing
// from `known`, the JSON it writes for the cue as it was read. The objects inside are gone
// through alike. Answers whether anything was put in.
bool keepUnknownMembers(const QJsonObject& read, const QJsonObject& known, QJsonObject& changed)
{
    bool kept = false;
    for (auto it = read.begin(); it != read.end(); ++it) {
        if (!known.contains(it.key())) {
            if (!changed.contains(it.key())) {
                changed.insert(it.key(), it.value());
                kept = true;
            }
            continue;
        }
        QJsonValue inner = changed.value(it.key());
        if (keepUnknownMembers(it.value(), known.value(it.key()), inner)) {
            changed.insert(it.key(), inner);
            kept = true;
        }
    }
    return kept;
}

// The objects of a list by their "id" (a checklist's steps, a cue's files).
QHash<QUuid, QJsonObject> objectsByIdentity(const QJsonArray& list)
{
    QHash<QUuid, QJsonObject> objects;
    for (const QJsonValue& value : list) {
        const QUuid id = QUuid::fromString(value.toObject().value(u"id").toString());
        if (!id.isNull())
            objects.insert(id, value.toObject());
    }
    return objects;
}

bool keepUnknownMembers(const QJsonValue& read, const QJsonValue& known, QJsonValue& changed)
{
    if (read.isObject() && known.isObject() && changed.isObject()) {
        QJsonObject object = changed.toObject();
        if (!keepUnknownMembers(read.toObject(), known.toObject(), object))
            return false;
        changed = object;
        return true;
    }
    if (!read.isArray() || !known.isArray() || !changed.isArray())
        return false;
    // A list's objects may come and go and change places: each keeps what it held by its id.
    const QHash<QUuid, QJsonObject> readObjects = objectsByIdentity(read.toArray());
    const QHash<QUuid, QJsonObject> knownObjects = objectsByIdentity(known.toArray());
    QJsonArray list = changed.toArray();
    bool kept = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject object = list.at(i).toObject();
        const QUuid id = QUuid::fromString(object.value(u"id").toString());
        if (id.isNull() || !readObjects.contains(id) || !knownObjects.contains(id))
            continue;
        if (keepUnknownMembers(readObjects.value(id), knownObjects.value(id), object)) {
            list.replace(i, object);
            kept = true;
        }
    }
    if (kept)
        changed = list;
    return kept;
}

// The text of a cue after a change, from the cue as it was (`before`) and the file's text for it:
// what this version writes for the changed cue, with the members of the text that it does not
// know (a later version's) kept as they were.
QByteArray changedCueText(const Continuation& before, QByteArrayView text, const Continuation& cue)
{
    QByteArray changed = ContinuationStore::encodedCue(cue);
    if (QByteArrayView(ContinuationStore::encodedCue(before)) == text)
        return changed;
    const QJsonObject read = QJsonDocument::fromJson(text.toByteArray()).object();
    QJsonObject object = toJson(cue, fileJson);
    if (!keepUnknownMembers(read, toJson(before, fileJson), object))
        return changed;
    return ContinuationStore::cueText(object);
}

} // namespace

StorageStatus ContinuationStore::updateAll(const QList<Continuation>& changed)
{
    if (auto loaded = ensureLoaded(); !loaded)
        return loaded;
    // The cached list is changed in place and put back on failure: a copy of the whole list for
    // a few changed cues would cost more than the rest of the write.
    QList<Continuation>& cues = *m_cache;
    QHash<QUuid, qsizetype> position;
    position.reserve(cues.size());
    for (qsizetype i = cues.size() - 1; i >= 0; --i)
        position.insert(std::as_const(cues)[i].id, i); // the first cue of an identity
    QHash<qsizetype, QByteArray> replaced;
    for (const Continuation& cue : changed) {
        const auto found = position.constFind(cue.id);
        if (found == position.cend())
            return fail(StorageError(RepositoryError::continuationNotFound(cue.id)));
        if (auto valid = validateAll({cue}, {}); !valid)
            return valid;
        if (auto dated = checkDates({cue}, {}); !dated)
            return dated;
        replaced.insert(*found,
                        changedCueText(std::as_const(cues)[*found], m_encodedCues.at(*found), cue));
    }
    // One pass over the text, whatever the number of changed cues.
    EncodedCues encoded;
    encoded.reserve(m_encodedCues.size(), m_encodedCues.joined().size());
    for (qsizetype i = 0; i < m_encodedCues.size(); ++i) {
        const auto change = replaced.constFind(i);
        encoded.append(change != replaced.cend() ? QByteArrayView(*change) : m_encodedCues.at(i));
    }
    if (auto written = writeText(encoded, m_deleted); !written)
        return written;
    // The last of a cue given twice is the one written.
    for (const Continuation& cue : changed)
        cues[position.value(cue.id)] = cue;
    m_encodedCues = std::move(encoded);
    return ok();
}

StorageStatus ContinuationStore::remove(const QUuid& id)
{
    auto loaded = load();
    if (!loaded)
        return fail(loaded.error());
    QList<Continuation> cues;
    EncodedCues encoded;
    for (qsizetype i = 0; i < loaded.value().size(); ++i) {
        if (loaded.value()[i].id == id)
            continue;
        cues.append(loaded.value()[i]);
        encoded.append(m_encodedCues.at(i));
    }
    return writeEncoded(cues, encoded, m_deleted);
}

StorageStatus ContinuationStore::removeAll()
{
    // A file that has not been read is read now, only to learn whether it is one that cannot be
    // read; such a file is kept beside the new one rather than replaced.
    if (!m_cache && !load()) {
        if (!platform::keepUnreadableCopy(m_filePath))
            return fail(StorageError(FileError::of(FileError::Code::writeFailed, m_filePath)));
    }
    return writeEncoded({}, {}, {});
}

StorageResult<QList<RecentlyDeletedCue>> ContinuationStore::recentlyDeleted(const QDateTime& now)
{
    auto loaded = load();
    if (!loaded)
        return fail(loaded.error());
    QList<RecentlyDeletedCue> live = liveEntries(m_deleted, now);
    if (live != m_deleted) {
        if (auto written = writeEncoded(loaded.value(), m_encodedCues, live); !written)
            return fail(written.error());
    }
    std::stable_sort(live.begin(), live.end(),
                     [](const RecentlyDeletedCue& a, const RecentlyDeletedCue& b) {
                         return a.deletedAt > b.deletedAt;
                     });
    return ok(std::move(live));
}

StorageResult<RecentlyDeletedCue> ContinuationStore::moveToRecentlyDeleted(const QUuid& id,
                                                                           const QDateTime& now)
{
    auto loaded = load();
    if (!loaded)
        return fail(loaded.error());
    QList<Continuation> cues = std::move(loaded).value();
    const auto found =
        std::find_if(cues.begin(), cues.end(), [&](const Continuation& c) { return c.id == id; });
    if (found == cues.end())
        return fail(StorageError(RepositoryError::continuationNotFound(id)));
    RecentlyDeletedCue entry{*found, now};
    EncodedCues encoded = m_encodedCues;
    encoded.removeAt(found - cues.begin());
    cues.erase(found);
    QList<RecentlyDeletedCue> deleted = liveEntries(m_deleted, now, id);
    deleted.append(entry);
    if (auto written = writeEncoded(cues, encoded, deleted); !written)
        return fail(written.error());
    return ok(std::move(entry));
}

StorageResult<QList<RecentlyDeletedCue>>
ContinuationStore::moveAllToRecentlyDeleted(const QList<QUuid>& ids, const QDateTime& now)
{
    auto loaded = load();
    if (!loaded)
        return fail(loaded.error());
    const QList<Continuation> cues = std::move(loaded).value();
    const QSet<QUuid> wanted(ids.begin(), ids.end());
    QList<Continuation> kept;
    EncodedCues encoded;
    QList<RecentlyDeletedCue> moved;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        if (wanted.contains(cues[i].id)) {
            moved.append(RecentlyDeletedCue{cues[i], now});
        } else {
            kept.append(cues[i]);
            encoded.append(m_encodedCues.at(i));
        }
    }
    if (moved.isEmpty())
        return fail(StorageError(RepositoryError::continuationNotFound(ids.value(0))));
    QSet<QUuid> movedIDs;
    for (const RecentlyDeletedCue& entry : std::as_const(moved))
        movedIDs.insert(entry.cue.id);
    QList<RecentlyDeletedCue> deleted;
    for (const RecentlyDeletedCue& entry : liveEntries(m_deleted, now))
        if (!movedIDs.contains(entry.cue.id))
            deleted.append(entry);
    deleted += moved;
    if (auto written = writeEncoded(kept, encoded, deleted); !written)
        return fail(written.error());
    return ok(std::move(moved));
}

StorageResult<Continuation>
ContinuationStore::restoreDeleted(const QUuid& id, const Continuation& cue, const QDateTime& now)
{
    auto loaded = load();
    if (!loaded)
        return fail(loaded.error());
    if (cue.id != id)
        return fail(StorageError(RepositoryError::continuationAlreadyExists(id)));
    QList<Continuation> cues = std::move(loaded).value();
    if (std::any_of(cues.begin(), cues.end(), [&](const Continuation& c) { return c.id == id; }))
        return fail(StorageError(RepositoryError::continuationAlreadyExists(id)));
    const QList<RecentlyDeletedCue> live = liveEntries(m_deleted, now);
    if (std::none_of(live.begin(), live.end(),
                     [&](const RecentlyDeletedCue& e) { return e.cue.id == id; }))
        return fail(StorageError(RepositoryError::continuationNotFound(id)));
    cues.append(cue);
    EncodedCues encoded = m_encodedCues;
    encoded.append(encodedCue(cue));
    if (auto written = writeEncoded(cues, encoded, liveEntries(m_deleted, now, id)); !written)
        return fail(written.error());
    return ok(cue);
}

StorageStatus ContinuationStore::purgeDeleted(const QUuid& id, const QDateTime& now)
{
    auto loaded = load();
    if (!loaded)
        return fail(loaded.error());
    const QList<RecentlyDeletedCue> kept = liveEntries(m_deleted, now, id);
    if (kept == m_deleted)
        return ok();
    return writeEncoded(loaded.value(), m_encodedCues, kept);
}

StorageResult<QList<Continuation>>
ContinuationStore::restoreDeletedCues(const QList<Continuation>& cues, const QDateTime& now)
{
    auto loaded = load();
    if (!loaded)
        return fail(loaded.error());
    QList<Continuation> stored = std::move(loaded).value();
    const QList<RecentlyDeletedCue> live = liveEntries(m_deleted, now);
    QSet<QUuid> taken;
    for (const Continuation& cue : stored)
        taken.insert(cue.id);
    for (const RecentlyDeletedCue& entry : live)
        taken.insert(entry.cue.id);
    QList<Continuation> added;
    for (const Continuation& cue : cues) {
        if (taken.contains(cue.id))
            continue;
        taken.insert(cue.id);
        added.append(cue);
    }
    if (added.isEmpty() && live == m_deleted)
        return ok(std::move(added));
    stored.append(added);
    EncodedCues encoded = m_encodedCues;
    for (const Continuation& cue : added)
        encoded.append(encodedCue(cue));
    if (auto written = writeEncoded(stored, encoded, live); !written)
        return fail(written.error());
    return ok(std::move(added));
}

} // namespace pinwell
