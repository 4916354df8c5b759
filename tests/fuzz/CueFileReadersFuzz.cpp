// The cue file's two readers, given the same bytes: the outline reader (JsonTree) and Qt's
// QJsonDocument take and refuse the same texts and read every value alike, except that the
// outline reader tells of keys Qt does not read as one value each (a key given twice in one
// object, of which Qt keeps one copy), which the store refuses. And a file the store takes, it
// writes back, through its own save, as what it read: the writer escapes what a reader would
// drop or set apart (a U+FEFF that begins a string or a key).
#include "FuzzSupport.h"
#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/model/JsonTree.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>

using namespace pinwell;
using fuzz::require;

namespace {

bool sameNumber(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void requireSame(const JsonTreeValue& tree, const QJsonValue& qt)
{
    const JsonInput input(tree);
    require(input.isNull() == qt.isNull() && input.isBool() == qt.isBool() &&
                input.isDouble() == qt.isDouble() && input.isString() == qt.isString() &&
                input.isArray() == qt.isArray() && input.isObject() == qt.isObject(),
            "both readers read a value as the same kind");
    require(input.toBool() == qt.toBool(), "both readers read a boolean alike");
    require(input.toString() == qt.toString(), "both readers read a string alike");
    require(input.wholeNumber() == JsonInput(qt).wholeNumber() &&
                sameNumber(input.toDouble(), qt.toDouble()),
            "both readers read a number alike");
    if (qt.isArray()) {
        const QJsonArray array = qt.toArray();
        const std::vector<JsonTreeValue> elements = tree.elements();
        require(qsizetype(elements.size()) == array.size(), "both readers read as many elements");
        for (std::size_t i = 0; i < elements.size(); ++i)
            requireSame(elements[i], array.at(qsizetype(i)));
    }
    if (qt.isObject()) {
        const QJsonObject object = qt.toObject();
        QStringList treeKeys = tree.keys();
        QStringList qtKeys = object.keys();
        std::sort(treeKeys.begin(), treeKeys.end());
        std::sort(qtKeys.begin(), qtKeys.end());
        require(treeKeys == qtKeys, "both readers read the same keys");
        // Decoding looks members up by name.
        for (const QString& key : std::as_const(qtKeys))
            requireSame(tree.value(key), object.value(key));
    }
}

void compareReaders(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument qt = QJsonDocument::fromJson(bytes, &error);
    const std::optional<JsonTree> tree = JsonTree::parse(bytes);
    require(bool(tree) == (error.error == QJsonParseError::NoError),
            "both readers take the same texts");
    if (!tree || tree->hasAmbiguousKeys())
        return;
    requireSame(tree->root(), qt.isObject() ? QJsonValue(qt.object()) : QJsonValue(qt.array()));
}

// A folder in memory where there is one: the store's atomic write flushes to disk.
const QString& cueFilePath()
{
    static const QTemporaryDir folder(QDir("/dev/shm").exists()
                                          ? "/dev/shm/pinwell-fuzz-XXXXXX"
                                          : QDir::tempPath() + "/pinwell-fuzz-XXXXXX");
    static const QString path = folder.path() + "/continuations-v1.json";
    return path;
}

// Whether two JSON values read alike, as the program reads values: strings by their text (Qt
// compares strings as it stores them, the bytes of the file where it read them plain, so a
// leading byte order mark it drops on reading still counts there), numbers by their value.
bool readAlike(const QJsonValue& a, const QJsonValue& b)
{
    if (a.type() != b.type())
        return false;
    if (a.isString())
        return a.toString() == b.toString();
    if (a.isDouble())
        return sameNumber(a.toDouble(), b.toDouble()) || a.toDouble() == b.toDouble();
    if (a.isArray()) {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!readAlike(x.at(i), y.at(i)))
                return false;
        return true;
    }
    if (a.isObject()) {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        if (x.keys() != y.keys())
            return false;
        for (const QString& key : x.keys())
            if (!readAlike(x.value(key), y.value(key)))
                return false;
        return true;
    }
    return a == b;
}

QByteArray readCueFile()
{
    QFile file(cueFilePath());
    require(file.open(QIODevice::ReadOnly), "the saved cue file can be read");
    return file.readAll();
}

// The file's object as Qt reads it, without the members the store reads (compared as values):
// the members it does not know.
QJsonObject otherMembers(const QByteArray& file)
{
    QJsonObject object = QJsonDocument::fromJson(file).object();
    for (const char* known : {"continuations", "recentlyDeleted", "schemaVersion"})
        object.remove(QLatin1String(known));
    return object;
}

// The saved file is taken again, by the store too, and holds what was read.
void requireReadBack(const QList<Continuation>& cues, const QList<RecentlyDeletedCue>& deleted)
{
    const auto reread = ContinuationStore::decode(readCueFile());
    require(bool(reread), "a saved cue file is read again");
    require(reread.value().cues == cues, "a saved cue file holds the cues that were read");
    require(reread.value().deleted == deleted,
            "a saved cue file holds the Recently Deleted that was read");
    static const platform::SystemClock clock;
    ContinuationStore again(cueFilePath(), clock);
    const auto loaded = again.load();
    require(bool(loaded) && loaded.value() == cues, "the store takes the cue file it saved");
}

// A file the store takes, it writes back, through its own save, as what it read: every value, the
// members it does not know too, reads back the same. Then each cue written anew from its values
// reads back the same as well.
void compareWriteBack(const QByteArray& bytes)
{
    const auto read = ContinuationStore::decode(bytes);
    if (!read)
        return;
    QFile file(cueFilePath());
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes) == bytes.size(),
            "the fuzz target can write its cue file");
    file.close();
    static const platform::SystemClock clock;
    ContinuationStore store(cueFilePath(), clock);
    const auto loaded = store.load();
    if (!loaded)
        return; // refused on its cues' attachments: never written
    require(bool(store.updateAll({})), "a cue file that was read can be saved");
    requireReadBack(loaded.value(), read.value().deleted);

    const QByteArray written = readCueFile();
    require(readAlike(otherMembers(written), otherMembers(bytes)),
            "a saved cue file keeps the members of its object as they were");
    const QJsonArray writtenCues = QJsonDocument::fromJson(written)["continuations"].toArray();
    require(writtenCues.size() == read.value().cues.size(), "a saved cue file keeps every cue");
    for (qsizetype i = 0; i < writtenCues.size(); ++i) {
        QJsonObject expected = read.value().cueObject(i);
        if (store.renewedIdentities() > 0) // a repeated identity is given anew
            expected.insert("id", writtenCues.at(i)["id"]);
        require(readAlike(writtenCues.at(i), expected),
                "a saved cue keeps its JSON as it was read, members it does not know too");
    }

    // Every cue changed (as a wake records it): the file reads back with the changes, and each
    // cue's members that this version does not know are still there.
    QList<Continuation> changed = loaded.value();
    for (Continuation& cue : changed)
        cue.returnedAt = QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC);
    require(bool(store.updateAll(changed)), "cues that were read can be changed");
    requireReadBack(changed, read.value().deleted);
    const QJsonArray changedCues =
        QJsonDocument::fromJson(readCueFile())["continuations"].toArray();
    for (qsizetype i = 0; i < changedCues.size(); ++i) {
        const QJsonObject before = read.value().cueObject(i);
        const QJsonObject known =
            toJson(loaded.value().at(i), JsonOptions{JsonDateForm::iso8601Seconds});
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!known.contains(it.key()))
                require(readAlike(changedCues.at(i)[it.key()], it.value()),
                        "a changed cue keeps the members it held that this version does not know");
    }

    require(bool(store.write(loaded.value(), read.value().deleted)),
            "cues that were read can be written anew");
    requireReadBack(loaded.value(), read.value().deleted);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    compareReaders(bytes);
    compareWriteBack(bytes);
    return 0;
}
