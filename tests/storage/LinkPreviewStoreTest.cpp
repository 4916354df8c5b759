#include "Pinwell/storage/LinkPreviewStore.h"
#include "Pinwell/storage/StorageFiles.h"
#include "TestCues.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

const auto ownerOnlyFolder = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
const auto ownerOnlyFile = QFile::ReadUser | QFile::WriteUser;
constexpr auto modeMask = 0x0777;

struct Previews : ::testing::Test {
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/Pinwell/LinkPreviews"; }
    LinkPreviewStore store{folder()};

    static LinkPreviewSnapshot snapshot(const Continuation& cue)
    {
        LinkPreviewSnapshot s;
        s.cueID = cue.id;
        s.originalURL = cue.payload.as<ContinuationPayload::Link>()->url;
        s.capturedAt = utc(2025, 3, 1, 12);
        s.title = "Example";
        s.host = "a.example";
        return s;
    }
    QString fileOf(const QUuid& id) const { return folder() + "/" + uuidText(id) + ".json"; }
    SnapshotMap loaded(const QList<Continuation>& cues)
    {
        auto result = await(store.loadSnapshots(platform::ok(cues)));
        EXPECT_TRUE(result);
        return result ? result.value() : SnapshotMap{};
    }
    void saved(const LinkPreviewSnapshot& s) { ASSERT_TRUE(await(store.save(s))); }
    // A snapshot file of `size` bytes that takes no room on disk, to fill the budget.
    void sparseSnapshot(qint64 size) const
    {
        QFile file(fileOf(QUuid::createUuid()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    }
};

} // namespace

TEST_F(Previews, withoutAFolderNothingIsCreatedUntilTheFirstSave)
{
    const Continuation cue = link("https://a.example/page");
    EXPECT_TRUE(loaded({cue}).isEmpty());
    EXPECT_FALSE(QFile::exists(folder()));
    EXPECT_TRUE(await(store.removeAll()));
    EXPECT_TRUE(await(store.removeSnapshot(cue.id)));
    saved(snapshot(cue));
    EXPECT_EQ(QFile(folder()).permissions() & modeMask, ownerOnlyFolder);
    EXPECT_EQ(QFile(dir.path() + "/Pinwell").permissions() & modeMask, ownerOnlyFolder);
    EXPECT_EQ(QFile(fileOf(cue.id)).permissions() & modeMask, ownerOnlyFile);
    const auto map = loaded({cue});
    ASSERT_EQ(map.size(), 1);
    EXPECT_EQ(map.value(cue.id), snapshot(cue));
    const QJsonObject json =
        QJsonDocument::fromJson(storage::readFile(fileOf(cue.id), 1 << 20).value()).object();
    EXPECT_TRUE(json.value("capturedAt").isDouble()) << "seconds since 2001";
}

TEST_F(Previews, onlyUuidNamedJsonFilesAreSnapshots)
{
    const Continuation cue = link("https://a.example/page");
    saved(snapshot(cue));
    const QString notes = folder() + "/notes.json";
    const QString capitals = folder() + "/" + uuidText(QUuid::createUuid()) + ".JSON";
    const QString lowerCase = folder() + "/" + uuidText(cue.id).toLower() + ".json";
    for (const QString& path : {notes, capitals})
        ASSERT_TRUE(storage::writeFile(path, "{}"));
    EXPECT_EQ(loaded({cue}).size(), 1);
    EXPECT_TRUE(await(store.removeAll()));
    EXPECT_TRUE(QFile::exists(notes));
    EXPECT_TRUE(QFile::exists(capitals));
    EXPECT_TRUE(QDir(folder()).exists()) << "the folder itself stays";
    EXPECT_FALSE(QFile::exists(fileOf(cue.id)));
    ASSERT_TRUE(storage::writeFile(lowerCase, "{}"));
    EXPECT_TRUE(loaded({}).isEmpty());
    EXPECT_FALSE(QFile::exists(lowerCase)) << "a lower-case identity is a snapshot file too";
}

TEST_F(Previews, goneOrChangedLinksLoseTheirSnapshots)
{
    Continuation kept = link("https://a.example/kept");
    Continuation edited = link("https://a.example/old");
    Continuation turnedIntoNote = link("https://a.example/note");
    const Continuation deleted = link("https://a.example/deleted");
    for (const Continuation& cue : {kept, edited, turnedIntoNote, deleted})
        saved(snapshot(cue));
    edited.payload = ContinuationPayload::link("https://a.example/new");
    turnedIntoNote.payload = ContinuationPayload::note("now a note");
    const auto map = loaded({kept, edited, turnedIntoNote});
    EXPECT_EQ(map.keys(), QList<QUuid>{kept.id});
    EXPECT_TRUE(QFile::exists(fileOf(kept.id)));
    EXPECT_FALSE(QFile::exists(fileOf(edited.id)));
    EXPECT_FALSE(QFile::exists(fileOf(turnedIntoNote.id)));
    EXPECT_FALSE(QFile::exists(fileOf(deleted.id)));
}

TEST_F(Previews, aFailedCueLoadDeletesNothing)
{
    const Continuation cue = link("https://a.example/page");
    saved(snapshot(cue));
    const StorageResult<QList<Continuation>> failedLoad =
        platform::fail(StorageError(FileError::of(FileError::Code::readCorruptFile)));
    auto result = await(store.loadSnapshots(failedLoad));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result.value().isEmpty());
    EXPECT_TRUE(QFile::exists(fileOf(cue.id)));
    EXPECT_EQ(loaded({cue}).size(), 1) << "still there for the next, successful load";
}

TEST_F(Previews, unusableFilesAreSkippedAndLeftInPlace)
{
    const Continuation v2 = link("https://a.example/v2");
    const Continuation big = link("https://a.example/big");
    const Continuation broken = link("https://a.example/broken");
    const Continuation otherCue = link("https://a.example/other");
    const Continuation linked = link("https://a.example/linked");
    QDir().mkpath(folder());
    LinkPreviewSnapshot version2 = snapshot(v2);
    version2.version = 2;
    ASSERT_TRUE(storage::writeFile(fileOf(v2.id), LinkPreviewFolder::encode(version2)));
    QByteArray padded = LinkPreviewFolder::encode(snapshot(big));
    padded.append(QByteArray(LinkPreviewFolder::maxSnapshotBytes + 1 - padded.size(), ' '));
    ASSERT_TRUE(storage::writeFile(fileOf(big.id), padded));
    ASSERT_TRUE(storage::writeFile(fileOf(broken.id), "{\"version\":1,"));
    ASSERT_TRUE(storage::writeFile(fileOf(otherCue.id), LinkPreviewFolder::encode(snapshot(v2))));
    ASSERT_TRUE(storage::writeFile(dir.path() + "/target.json",
                                   LinkPreviewFolder::encode(snapshot(linked))));
    ASSERT_TRUE(QFile::link(dir.path() + "/target.json", fileOf(linked.id)));
    EXPECT_TRUE(loaded({v2, big, broken, otherCue, linked}).isEmpty());
    for (const Continuation& cue : {v2, big, broken, otherCue, linked})
        EXPECT_TRUE(QFileInfo::exists(fileOf(cue.id)) || storage::isSymbolicLink(fileOf(cue.id)));

    // One byte less than the limit is read.
    padded.chop(1);
    ASSERT_TRUE(storage::writeFile(fileOf(big.id), padded));
    EXPECT_EQ(loaded({big}).size(), 1);
}

TEST_F(Previews, aLinkedFolderIsRefusedByEveryOperation)
{
    QDir().mkpath(dir.path() + "/elsewhere");
    QDir().mkpath(dir.path() + "/Pinwell");
    ASSERT_TRUE(QFile::link(dir.path() + "/elsewhere", folder()));
    const Continuation cue = link("https://a.example");
    const auto expected = FileError::of(FileError::Code::readNoPermission, folder());
    EXPECT_EQ(await(store.loadSnapshots(platform::ok(QList<Continuation>{cue}))).error(), expected);
    EXPECT_EQ(await(store.save(snapshot(cue))).error(), expected);
    EXPECT_EQ(await(store.removeSnapshot(cue.id)).error(), expected);
    EXPECT_EQ(await(store.removeAll()).error(), expected);
    EXPECT_TRUE(QDir(dir.path() + "/elsewhere").isEmpty());
}

TEST_F(Previews, anInvalidSnapshotIsNotWritten)
{
    LinkPreviewSnapshot bad = snapshot(link("https://a.example"));
    bad.version = 2;
    const auto result = await(store.save(bad));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, FileError::Code::writeInvalidFileName);
    EXPECT_FALSE(QFile::exists(folder()));
}

TEST_F(Previews, aFullFolderDropsImagesFirstThenRefusesAndEvictsNothing)
{
    QDir().mkpath(folder());
    sparseSnapshot(268'400'000);
    const Continuation cue = link("https://a.example/page");
    LinkPreviewSnapshot withImage = snapshot(cue);
    withImage.image = QByteArray(200'000, 'i');
    withImage.favicon = QByteArray(100, 'f');
    saved(withImage);
    // Read directly: loading would clean up the filler files, which belong to no cue.
    const auto stored =
        fromJson<LinkPreviewSnapshot>(
            QJsonDocument::fromJson(storage::readFile(fileOf(cue.id), 1 << 20).value()).object(),
            JsonOptions{JsonDateForm::secondsSinceReferenceDate})
            .value();
    EXPECT_EQ(stored.image, std::nullopt);
    EXPECT_EQ(stored.favicon, std::nullopt);
    EXPECT_EQ(stored.title, withImage.title);

    // Saving again for the same cue does not count its old file.
    saved(withImage);

    sparseSnapshot(35'300);
    const Continuation other = link("https://a.example/other");
    const auto refused = await(store.save(snapshot(other)));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, FileError::Code::writeOutOfSpace);
    EXPECT_FALSE(QFile::exists(fileOf(other.id)));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 3) << "nothing evicted";
}

TEST_F(Previews, removeOneOrAll)
{
    const Continuation a = link("https://a.example/a");
    const Continuation b = link("https://a.example/b");
    saved(snapshot(a));
    saved(snapshot(b));
    ASSERT_TRUE(await(store.removeSnapshot(a.id)));
    EXPECT_EQ(loaded({a, b}).keys(), QList<QUuid>{b.id});
    ASSERT_TRUE(await(store.removeSnapshot(QUuid::createUuid())));
    ASSERT_TRUE(await(store.removeAll()));
    EXPECT_TRUE(loaded({a, b}).isEmpty());
}

TEST_F(Previews, theDefaultFolderIsInTheApplicationSupportFolder)
{
    ScopedXdgHome home;
    LinkPreviewStore standard;
    EXPECT_EQ(standard.directory(), home.path() + "/data/Pinwell/LinkPreviews");
}
