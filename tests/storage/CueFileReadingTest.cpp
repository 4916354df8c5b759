/*
 * Checks that ContinuationStore::decode gives the same cues, deleted cues, write-back JSON and
 * errors as a reading through Qt. Files are made by ContinuationStore::encode from one set of
 * sample cues, then changed by replacing exact pieces of the encoded text, so the edits depend on
 * the values in the samples and on the encoder's spacing. The results are compared with a plain
 * QJsonDocument parse or with decodeByQt. Keys given twice are where the two must differ:
 * decodeByQt accepts them and decode refuses.
 */
#include "Pinwell/storage/ContinuationStore.h"
#include "Pinwell/storage/RecentlyDeletedCue.h"
#include "TestCues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

// The cue file is read in a faster form (JsonTree) wherever it can be, and by Qt's JSON reader
// otherwise. These tests hold the two to the same reading.
namespace {

FileIdentity identity(std::optional<quint64> document, std::optional<quint64> object)
{
    return FileIdentity{document, object, "6F1C3E0A-2B4D-4C8E-9A10-1234567890AB"};
}

// A cue of every payload, and places with every field the file can hold.
QList<Continuation> cuesOfEveryKind()
{
    PinwellContext everything = pagePlace("https://example.com/a?q=\"quoted\"&x=\\");
    everything.documentPath = "/home/u/Documents/plan ✓.odt";
    everything.displayIdentifier = "display-1";
    everything.lastSeenAt = utc(2025, 3, 2, 10, 11, 12);
    everything.fileManagerFolder = FileManagerFolderContext{"file:///home/u/Docs/", "Docs"};
    // The document number is 2^63, one more than a qint64 can hold, so it would come back changed
    // if a reader took it through a signed 64-bit integer.
    everything.fileManagerSelectedItem = FileManagerSelectedItemContext{
        "file:///home/u/Docs/a.txt", "a.txt", FileManagerSelectedItemContext::Kind::file,
        identity(quint64(9'223'372'036'854'775'808ULL), 42)};
    everything.fileManagerSelectionState = FileManagerSelectionState::single;
    // The 7 matters beyond this place: the hand-edited files find it as
    // "persistentObjectIdentifier": 7 and put other numbers there. Another value here makes those
    // edits fail.
    everything.documentContext = DocumentContext{identity(std::nullopt, 7), "plan ✓.odt"};
    everything.framerProject = FramerProjectContext{"https://framer.com/projects/x", "Landing"};

    // The text has to go on starting with Tabs, which the hand-edited files look for. The tab,
    // line break and quotes need escapes in JSON, and the emoji takes two UTF-16 units.
    Continuation full = note("Tabs\tand\nlines, é ج 😀 \u2028 and \"quotes\"", everything);
    full.contextKey = "page::https://example.com/a";
    full.noteReminderAt = utc(2025, 3, 3, 8);
    full.reminderTimeZoneID = "Europe/Berlin";
    full.updatedAt = utc(2025, 3, 2);
    full.returnedAt = utc(2025, 3, 2, 12);
    // The edits below look for this as 2025-03-04T09:00:00Z, so a date given without a time stands
    // for 09:00 UTC.
    full.snoozedUntil = utc(2025, 3, 4);

    Continuation done = link("https://example.com/soil.html", QString("Read before planting"));
    done.completedAt = utc(2025, 3, 5);

    ChecklistItem ticked;
    ticked.text = "Ticked";
    ticked.isComplete = true;
    ChecklistItem skipped;
    skipped.text = "Skipped";
    skipped.skipped = true;
    Continuation checklist =
        cueWith(ContinuationPayload::checklist({ticked, skipped}), appPlace(), std::nullopt);

    Continuation files = fileCue("/home/u/a.txt", {"/home/u/b.txt", "/home/u/c d.txt"});
    files.fileMessage = "Both of them";
    return {full, done, checklist, files, note("")};
}

// Parses the file without ContinuationStore, as an independent answer. A failed conversion is
// reported and gives an empty list, so the caller meets a plain mismatch instead of reading a
// missing value. Recently deleted cues are not read here.
QList<Continuation> readByQt(const QByteArray& file)
{
    const QJsonValue list = QJsonDocument::fromJson(file).object().value("continuations");
    auto cues = json::listFromJson<Continuation>(list, JsonOptions{});
    EXPECT_TRUE(cues);
    return cues ? cues.value() : QList<Continuation>{};
}

} // namespace

TEST(CueFileReading, theFasterReadingReadsEveryFieldAsQtDoes)
{
    const QList<Continuation> cues = cuesOfEveryKind();
    RecentlyDeletedCue deleted{note("gone"), utc(2025, 3, 6)};
    const QByteArray file = ContinuationStore::encode(cues, {deleted});

    const auto contents = ContinuationStore::decode(file);
    ASSERT_TRUE(contents);
    // A text kept for each cue is the sign that the faster form was used. Without this check a
    // fall back to Qt would go unnoticed, since the comparisons below would then hold as well.
    EXPECT_EQ(contents.value().cueTexts.size(), cues.size()) << "read in the faster form";
    EXPECT_EQ(contents.value().cues, readByQt(file));
    EXPECT_EQ(contents.value().cues, cues);
    ASSERT_EQ(contents.value().deleted.size(), 1);
    EXPECT_EQ(contents.value().deleted.first().cue, deleted.cue);
    EXPECT_EQ(contents.value().deleted.first().deletedAt, deleted.deletedAt);
    for (qsizetype i = 0; i < cues.size(); ++i)
        EXPECT_EQ(contents.value().cueObject(i), toJson(cues[i], JsonOptions{})) << i;
}

// Qt's reader alone keeps the last copy of a key given twice and reads on; the file is refused
// instead, wherever the key is.
TEST(CueFileReading, aKeyGivenTwiceIsRefusedWhereQtAloneWouldDropACopy)
{
    const QByteArray file = ContinuationStore::encode(cuesOfEveryKind(), {});
    // Replaces every occurrence, so a key shared by several cues is doubled in each. A piece the
    // encoder no longer writes is reported by name.
    const auto edited = [&](const char* from, const QByteArray& to) {
        EXPECT_TRUE(file.contains(from)) << from;
        return QByteArray(file).replace(from, to);
    };
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"a place's key", edited("\"applicationName\": \"Firefox\",",
                                 "\"applicationName\": \"Firefox\", \"applicationName\": \"x\",")},
        {"an unknown key",
         edited("\"contextKey\": \"page", "\"z\": 1, \"z\": 2, \"contextKey\": \"page")},
        {"a date", edited("\"snoozedUntil\": \"2025-03-04T09:00:00Z\"",
                          "\"snoozedUntil\": \"2025-03-04T09:00:00Z\", "
                          "\"snoozedUntil\": \"2026-01-01T00:00:00Z\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.text, file);
        // Qt's way accepts the same text, so the refusal that follows comes from the repeated key
        // and not from broken JSON around the edit.
        EXPECT_TRUE(ContinuationStore::decodeByQt(c.text));
        const auto contents = ContinuationStore::decode(c.text);
        ASSERT_FALSE(contents);
        ASSERT_TRUE(contents.error().as<DecodeError>());
        EXPECT_EQ(contents.error().as<DecodeError>()->kind, DecodeError::Kind::dataCorrupted);
    }
}

// A cue in Recently Deleted kept under a key in an older form reads with today's key, as the cues
// themselves do, whichever way the file is read: restored, it must find its place again.
TEST(CueFileReading, aDeletedCueWithAKeyInAnOlderFormReadsWithTodaysKey)
{
    Continuation gone = note("gone");
    gone.contextKey = "website::WWW.Example.COM";
    const QByteArray file =
        ContinuationStore::encode({note("kept")}, {RecentlyDeletedCue{gone, utc(2025, 3, 6)}});

    const auto contents = ContinuationStore::decode(file);
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents.value().deleted.size(), 1);
    EXPECT_EQ(contents.value().deleted.first().cue.contextKey, "website::example.com");
    EXPECT_EQ(contents.value().cues, readByQt(file));
}

// Hand-edited, synced or older files: each is read the same both ways, refused the same, and
// gives the same JSON to write back.
TEST(CueFileReading, handEditedFilesReadTheSameBothWays)
{
    QList<RecentlyDeletedCue> deleted;
    for (Continuation cue : cuesOfEveryKind()) {
        cue.contextKey = "page::HTTPS://WWW.Example.com:443/a/?";
        deleted.append(RecentlyDeletedCue{cue, utc(2025, 3, 6)});
    }
    const QByteArray file = ContinuationStore::encode(cuesOfEveryKind(), deleted);
    const auto edited = [&](const char* from, const QByteArray& to) {
        EXPECT_TRUE(file.contains(from)) << from;
        return QByteArray(file).replace(from, to);
    };
    // The anchors must match the encoder's text exactly, with one space after the colon. Each
    // replacement for this one ends in Tabs again, so the rest of the note and its closing quote
    // still follow.
    const QByteArray note = "\"_0\": \"Tabs";
    const QByteArray identity = "\"persistentObjectIdentifier\": 7";
    const QByteArray created = "\"createdAt\": \"2025-03-01T09:30:00Z\"";
    QList<std::pair<QByteArray, QByteArray>> cases = {
        {"CRLF", QByteArray(file).replace("\n", "\r\n")},
        {"BOM", "\xEF\xBB\xBF" + file},
        {"trailing garbage", file + "x"},
        {"trailing space", file + " \t\r\n"},
        {"unknown keys", edited("\"contextKey\": \"page",
                                "\"zzz\": {\"a\": [1, 2.5]}, \"é\": 1, \"contextKey\": \"page")},
        {"raw control characters", edited(note, "\"_0\": \"\x01\t\x1f Tabs")},
        {"unknown escapes", edited(note, R"("_0": "\q\'\x Tabs)")},
        {"U+FEFF after an escape", edited(note, "\"_0\": \"\\n\xef\xbb\xbf\xef\xbb\xbf Tabs")},
        {"U+FEFF first", edited(note, "\"_0\": \"\xef\xbb\xbfTabs")},
        {"numbers Qt reads", edited(identity, "\"persistentObjectIdentifier\": 7.")},
        {"escapes", edited(note, R"("_0": "\ud83d\ude00\u0000\ud800 \udc00\u00e9\/ Tabs)")},
        {"an escaped key", edited("\"payload\": {\n                \"note\"",
                                  "\"payload\": {\n                \"n\\u006fte\"")},
        {"combining marks and Arabic",
         edited(
             note,
             "\"_0\": \"e\xcc\x81 \xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9 Tabs")},
        {"invalid UTF-8", edited(note, "\"_0\": \"\xc0\xaf Tabs")},
        {"null for an optional date",
         edited("\"snoozedUntil\": \"2025-03-04T09:00:00Z\"", "\"snoozedUntil\": null")},
        {"deep", edited("\"contextKey\": \"page", QByteArray(1000, '[') + QByteArray(1000, ']') +
                                                      ", \"contextKey\": \"page")},
        {"too deep",
         edited("\"contextKey\": \"page",
                QByteArray(1030, '[') + QByteArray(1030, ']') + ", \"contextKey\": \"page")},
    };
    // The first number is 2^53 + 1, which a double rounds to 9007199254740992. The next two are
    // the largest qint64 and one more, and 18446744073709551615 is the largest quint64. 1.0, 1e3
    // and 70e-1 are whole numbers (1, 1000 and 7) in another form, while 7.5 and -1 are no
    // unsigned whole number and 1e400 is beyond a double.
    for (const char* number :
         {"9007199254740993", "9223372036854775807", "9223372036854775808", "-0", "1.0", "1e3",
          "70e-1", "7.5", "-1", "18446744073709551615", "1e400"})
        cases.append(
            {number, edited(identity, "\"persistentObjectIdentifier\": " + QByteArray(number))});
    // Several of these are valid only in part. With its offset, 0001-01-01T00:30:00+01:00 falls
    // half an hour before year 1, and 9999-12-31T23:59:59-00:01 falls 59 seconds into year 10000.
    // 1900 was no leap year, so its 29 February doesn't exist, while that of 2024 does. The last
    // date spells its Z as an escape.
    for (const char* date :
         {"2025-03-01T09:30:00.123456Z", "2025-03-01T09:30:00+02:00", "2016-12-31T23:59:60.5Z",
          "0001-01-01T00:00:00Z", "0001-01-01T00:30:00+01:00", "9999-12-31T23:59:59.999Z",
          "9999-12-31T23:59:59-00:01", "2024-02-29T00:00:00Z", "1900-02-29T00:00:00Z",
          "1969-12-31T23:59:59.999Z", "2025-03-01T24:00:00Z", R"(2025-03-01T09:30:00\u005a)"})
        cases.append({date, edited(created, "\"createdAt\": \"" + QByteArray(date) + '"')});
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what.toStdString());
        const auto contents = ContinuationStore::decode(text);
        const auto qt = ContinuationStore::decodeByQt(text);
        // Either outcome is allowed as long as both ways share it. A disagreement ends the whole
        // test, so later cases don't run, and the trace names the case that failed.
        ASSERT_EQ(bool(contents), bool(qt));
        if (!contents) {
            ASSERT_TRUE(contents.error().as<DecodeError>() && qt.error().as<DecodeError>());
            EXPECT_EQ(contents.error().as<DecodeError>()->message(),
                      qt.error().as<DecodeError>()->message());
            continue;
        }
        EXPECT_EQ(contents.value().cues, qt.value().cues);
        ASSERT_EQ(contents.value().deleted.size(), qt.value().deleted.size());
        for (qsizetype i = 0; i < qt.value().deleted.size(); ++i)
            EXPECT_EQ(contents.value().deleted[i].cue, qt.value().deleted[i].cue) << i;
        for (qsizetype i = 0; i < qt.value().cues.size(); ++i)
            EXPECT_EQ(contents.value().cueObject(i), qt.value().cueObject(i)) << i;
    }
}
