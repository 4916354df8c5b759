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
    everything.fileManagerSelectedItem = FileManagerSelectedItemContext{
        "file:///home/u/Docs/a.txt", "a.txt", FileManagerSelectedItemContext::Kind::file,
        identity(quint64(9'223'372'036'854'775'808ULL), 42)};
    everything.fileManagerSelectionState = FileManagerSelectionState::single;
    everything.documentContext = DocumentContext{identity(std::nullopt, 7), "plan ✓.odt"};
    everything.framerProject = FramerProjectContext{"https://framer.com/projects/x", "Landing"};

    Continuation full = note("Tabs\tand\nlines, é ج 😀 \u2028 and \"quotes\"", everything);
    full.contextKey = "page::https://example.com/a";
    full.noteReminderAt = utc(2025, 3, 3, 8);
    full.reminderTimeZoneID = "Europe/Berlin";
    full.updatedAt = utc(2025, 3, 2);
    full.returnedAt = utc(2025, 3, 2, 12);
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
    EXPECT_EQ(contents.value().cueTexts.size(), cues.size()) << "read in the faster form";
    EXPECT_EQ(contents.value().cues, readByQt(file));
    EXPECT_EQ(contents.value().cues, cues);
    ASSERT_EQ(contents.value().deleted.size(), 1);
    EXPECT_EQ(contents.value().deleted.first().cue, deleted.cue);
    EXPECT_EQ(contents.value().deleted.first().deletedAt, deleted.deletedAt);
    for (qsizetype i = 0; i < cues.size(); ++i)
        EXPECT_EQ(contents.value().cueObject(i), toJson(cues[i], JsonOptions{})) << i;
}

// Files the faster form leaves alone are read as they always were.
TEST(CueFileReading, whatTheFasterFormLeavesIsReadByQt)
{
    const QList<Continuation> cues = cuesOfEveryKind();
    const QByteArray file = ContinuationStore::encode(cues, {});
    QByteArray keyTwice = file;
    keyTwice.replace("\"applicationName\": \"Firefox\",",
                     "\"applicationName\": \"Firefox\", \"applicationName\": \"Chromium\",");
    QByteArray qtOnly = file;
    qtOnly.replace("\"schemaVersion\": 1", "\"schemaVersion\": 1.");
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"a key twice", keyTwice},
        {"a number only Qt reads", qtOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.text, file);
        const auto contents = ContinuationStore::decode(c.text);
        ASSERT_TRUE(contents);
        EXPECT_TRUE(contents.value().cueTexts.isEmpty());
        EXPECT_EQ(contents.value().cues, readByQt(c.text));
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
