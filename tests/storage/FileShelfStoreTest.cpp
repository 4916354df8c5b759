#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/storage/StorageFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Looked up when a test runs: a lookup during static initialisation would build the language
// tables before the translations are there.
QString corruptText()
{
    return FileError::of(FileError::Code::readCorruptFile).message();
}

QString outOfSpaceText()
{
    return FileError::of(FileError::Code::writeOutOfSpace).message();
}

struct Shelf : ::testing::Test {
    QTemporaryDir dir;
    QStringList bookmarked;
    // A path set here makes the bookmark function fail for that one file, which lets a test break
    // an add partway through its list.
    QString failBookmarkFor;

    QString path() const { return dir.path() + "/Pinwell/file-shelf.json"; }
    // Builds a new store on the same path each time, so calling it again acts like a restart. The
    // function it passes holds a pointer to the fixture, and the store must not outlive it.
    std::unique_ptr<FileShelfStore> open()
    {
        return std::make_unique<FileShelfStore>(
            path(), [this](const QUrl& url) -> platform::Result<QByteArray, QString> {
                if (url.toLocalFile() == failBookmarkFor)
                    return platform::fail(QString("The file could not be bookmarked."));
                bookmarked.append(url.toLocalFile());
                return platform::ok(("bookmark:" + url.toLocalFile()).toUtf8());
            });
    }
    // Gives a URL only and creates no file. Adding works all the same, because the bookmark comes
    // from the function above and not from the disk.
    QUrl file(const QString& name) const { return QUrl::fromLocalFile(dir.path() + "/" + name); }
    // A missing file and an empty one both come back as no bytes, so tests that care about the
    // difference ask QFile::exists as well.
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Puts bytes in place without a store, so a test can begin with a file that the store would
    // not write itself.
    void writeRaw(const QByteArray& data) const
    {
        QDir().mkpath(dir.path() + "/Pinwell");
        ASSERT_TRUE(storage::writeFile(path(), data));
    }
    static QJsonObject item(const QString& id, const QString& path, bool bookmark = true)
    {
        QJsonObject object{{"id", id}, {"displayName", "a"}, {"originalPath", path}};
        if (bookmark)
            object.insert("bookmarkData", "Ym0=");
        return object;
    }
    static QByteArray archive(int version, const QJsonArray& items)
    {
        return QJsonDocument(QJsonObject{{"version", version}, {"items", items}}).toJson();
    }
};

// Pads the number to twelve digits: 7 gives an id that ends in 000000000007. Different numbers
// therefore give different valid ids.
QString uuid(int n)
{
    return QString("00000000-0000-0000-0000-%1").arg(n, 12, 10, QChar('0'));
}

QJsonArray items(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(QJsonObject{{"id", uuid(i)},
                                 {"displayName", "f"},
                                 {"originalPath", QString("/files/%1").arg(i)},
                                 {"bookmarkData", "Ym0="}});
    return array;
}

} // namespace

TEST_F(Shelf, withoutAFileTheShelfIsEmptyAndTheFirstAddCreatesIt)
{
    auto shelf = open();
    EXPECT_TRUE(shelf->items().isEmpty());
    EXPECT_EQ(shelf->error(), std::nullopt);
    EXPECT_FALSE(QFile::exists(dir.path() + "/Pinwell"));
    ASSERT_TRUE(shelf->add({file("report.pdf")}));
    ASSERT_EQ(shelf->items().size(), 1);
    EXPECT_EQ(shelf->items()[0].displayName, "report.pdf");
    EXPECT_EQ(shelf->items()[0].originalPath, dir.path() + "/report.pdf");
    // The mask leaves out Qt's separate owner bits and keeps those of user, group and others.
    // 0x0700 means that the user may read, write and enter the folder, and nobody else may do
    // anything.
    EXPECT_EQ(QFile(dir.path() + "/Pinwell").permissions() & 0x0777, 0x0700);
    const QJsonObject stored = QJsonDocument::fromJson(bytes()).object();
    EXPECT_EQ(stored.value("version").toInt(), 1);
    EXPECT_EQ(open()->items(), shelf->items());
}

TEST_F(Shelf, unreadableFilesLockTheStoreAndAreNeverOverwritten)
{
    const QJsonArray two = items(2);
    // The paths differ, so the repeated id is the only reason to refuse this list.
    QJsonArray sameIdentity{item(uuid(1), "/a"), item(uuid(1), "/b")};
    // In order: another version, 101 items where 100 is the limit, an id used twice, a relative
    // path, an item without a bookmark, no version, JSON cut short, an empty file, and bytes that
    // are not JSON. One bad item is enough to refuse the whole file.
    const QByteArray cases[] = {
        archive(2, two),
        archive(1, items(101)),
        archive(1, sameIdentity),
        archive(1, QJsonArray{item(uuid(1), "relative/a")}),
        archive(1, QJsonArray{item(uuid(1), "/a", false)}),
        R"({"items":[]})",
        "{\"version\":1,\"items\":[",
        "",
        "\xff\xfe garbage",
    };
    for (const QByteArray& data : cases) {
        writeRaw(data);
        auto shelf = open();
        EXPECT_TRUE(shelf->loadFailed()) << data.left(60).constData();
        EXPECT_TRUE(shelf->items().isEmpty());
        EXPECT_EQ(shelf->error(), corruptText());
        EXPECT_FALSE(shelf->add({file("new.txt")}));
        EXPECT_EQ(shelf->error(), corruptText());
        // Even a call that has nothing to remove must not write here, or the unreadable file would
        // be replaced by an empty shelf.
        shelf->remove({});
        EXPECT_FALSE(shelf->relink(QUuid(uuid(1)), ContinuationPayload::file("a", "/a"), {}));
        EXPECT_EQ(bytes(), data) << "left untouched";
    }
}

TEST_F(Shelf, theSizeLimitIsExact)
{
    // A valid file padded with spaces to exactly the limit, then one byte more.
    QByteArray data = archive(1, items(3));
    // Spaces after the closing brace are still valid JSON, so only the size can decide. The limit
    // itself is accepted, and the single extra space added below is refused.
    data.append(QByteArray(FileShelfStore::maxFileBytes - data.size(), ' '));
    writeRaw(data);
    EXPECT_FALSE(open()->loadFailed());
    EXPECT_EQ(open()->items().size(), 3);
    writeRaw(data + " ");
    auto shelf = open();
    EXPECT_TRUE(shelf->loadFailed());
    EXPECT_EQ(shelf->error(), corruptText());
}

TEST_F(Shelf, aSymbolicLinkOnThePathLocksTheStore)
{
    QDir().mkpath(dir.path() + "/real");
    // The folder is the link here, not the file. The target is empty, so the store refuses because
    // of the link and not because of anything it read.
    ASSERT_TRUE(QFile::link(dir.path() + "/real", dir.path() + "/Pinwell"));
    auto shelf = open();
    EXPECT_TRUE(shelf->loadFailed());
    EXPECT_EQ(shelf->error(), FileError::of(FileError::Code::readNoPermission).message());
    EXPECT_FALSE(shelf->add({file("x")}));
    EXPECT_FALSE(QFile::exists(dir.path() + "/real/file-shelf.json"));
}

// A file whose name begins with a byte-order mark keeps it in the shelf's file: Qt's reader drops
// one that begins a string, so the file writes it escaped.
TEST_F(Shelf, aNameThatBeginsWithAByteOrderMarkReadsBack)
{
    const QString name = QString(QChar(0xFEFF)) + "notes.txt";
    auto shelf = open();
    ASSERT_TRUE(shelf->add({file(name)}));
    ASSERT_EQ(shelf->items().size(), 1);
    EXPECT_EQ(shelf->items()[0].displayName, name);
    EXPECT_EQ(open()->items(), shelf->items());
}

TEST_F(Shelf, addingAFileAlreadyThereRewritesTheSameList)
{
    auto shelf = open();
    ASSERT_TRUE(shelf->add({file("a.txt"), file("b.txt"), file("a.txt")}));
    EXPECT_EQ(shelf->items().size(), 2);
    const auto before = shelf->items();
    // The list won't change, so the file is deleted first: finding it again afterwards is the
    // proof that the add saved.
    QFile::remove(path());
    // Names a.txt by a roundabout path. It has to be recognised as the item already there, though
    // the folder sub doesn't exist.
    ASSERT_TRUE(shelf->add({QUrl::fromLocalFile(dir.path() + "/sub/../a.txt")}));
    EXPECT_EQ(shelf->items(), before);
    EXPECT_TRUE(QFile::exists(path())) << "rewritten";
    ASSERT_TRUE(shelf->add({}));
    shelf->remove({QUuid::createUuid()});
    EXPECT_EQ(shelf->items(), before);
}

TEST_F(Shelf, aFullShelfRefusesNewFilesButNotOnesAlreadyThere)
{
    writeRaw(archive(1, items(100)));
    auto shelf = open();
    ASSERT_EQ(shelf->items().size(), 100);
    // One of the hundred paths already on the shelf, so it needs no free place and the add
    // succeeds.
    EXPECT_TRUE(shelf->add({QUrl::fromLocalFile("/files/7")}));
    EXPECT_FALSE(shelf->add({file("new.txt")}));
    EXPECT_EQ(shelf->error(), outOfSpaceText());
    EXPECT_EQ(shelf->items().size(), 100);
}

TEST_F(Shelf, addIsAllOrNothing)
{
    auto shelf = open();
    failBookmarkFor = dir.path() + "/c.txt";
    // The failure comes at the third file, after two that could be bookmarked. Neither of those
    // may stay in the list, and no file may be written.
    EXPECT_FALSE(shelf->add({file("a.txt"), file("b.txt"), file("c.txt")}));
    EXPECT_EQ(shelf->error(), "The file could not be bookmarked.");
    EXPECT_TRUE(shelf->items().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
    // A web address is no local file. The error differs from the one above, so it comes from the
    // store and not from the bookmark function.
    EXPECT_FALSE(shelf->add({file("a.txt"), QUrl("https://example.com/a.txt")}));
    EXPECT_EQ(shelf->error(),
              "This saved file reference could not be read. Choose the file again.");
    EXPECT_TRUE(shelf->items().isEmpty());
    ASSERT_TRUE(shelf->add({file("a.txt")}));
    EXPECT_EQ(shelf->error(), std::nullopt) << "a successful save clears the error";
}

TEST_F(Shelf, removeKeepsTheOrderOfTheRest)
{
    auto shelf = open();
    ASSERT_TRUE(shelf->add({file("a"), file("b"), file("c")}));
    const auto all = shelf->items();
    // Taking out the middle item is what shows whether the order is kept, since the other two
    // stood on either side of it.
    shelf->remove({all[1].id});
    ASSERT_EQ(shelf->items().size(), 2);
    EXPECT_EQ(shelf->items()[0].id, all[0].id);
    EXPECT_EQ(shelf->items()[1].id, all[2].id);
    EXPECT_EQ(open()->items(), shelf->items());
}

TEST_F(Shelf, relinkOnlyWhenTheItemIsStillWhatTheCallerSaw)
{
    auto shelf = open();
    ASSERT_TRUE(shelf->add({file("a"), file("b")}));
    const FileAttachment a = shelf->items()[0];
    const FileAttachment b = shelf->items()[1];
    // What the caller last saw of the item: name, path and bookmark. relink compares this with the
    // stored item before it changes anything, so a stale view can't overwrite a newer reference.
    const auto seen = ContinuationPayload::file(a.displayName, a.originalPath, a.bookmarkData);

    FileAttachment moved;
    moved.displayName = "a";
    moved.originalPath = dir.path() + "/moved/a";
    moved.bookmarkData = QByteArray("new");

    const QString changed = "The file reference changed. Try again.";
    EXPECT_FALSE(shelf->relink(
        a.id, ContinuationPayload::file("a", a.originalPath, QByteArray("x")), moved));
    EXPECT_EQ(shelf->error(), changed);
    EXPECT_FALSE(shelf->relink(a.id, ContinuationPayload::note("a"), moved));
    // Moving the first item to the second one's path would put the same file on the shelf twice.
    FileAttachment ontoB = moved;
    ontoB.originalPath = b.originalPath;
    EXPECT_FALSE(shelf->relink(a.id, seen, ontoB));
    // An item without a bookmark would make the saved file unreadable at the next start, as the
    // lock test shows, so it is refused before it is stored.
    FileAttachment noBookmark = moved;
    noBookmark.bookmarkData.reset();
    EXPECT_FALSE(shelf->relink(a.id, seen, noBookmark));
    EXPECT_FALSE(shelf->relink(QUuid::createUuid(), seen, moved));

    FileAttachment samePlace = moved;
    samePlace.originalPath = a.originalPath;
    EXPECT_TRUE(shelf->relink(a.id, seen, samePlace)) << "its own current path is allowed";
    // The relink just made replaced the bookmark, so seen is now out of date. The next call must
    // describe the item with the new bookmark or it would be refused too.
    const auto now = ContinuationPayload::file("a", a.originalPath, QByteArray("new"));
    ASSERT_TRUE(shelf->relink(a.id, now, moved));
    EXPECT_EQ(shelf->items()[0].id, a.id);
    EXPECT_EQ(shelf->items()[0].originalPath, moved.originalPath);
    EXPECT_EQ(open()->items(), shelf->items());
}

TEST_F(Shelf, theDefaultFileIsInTheApplicationSupportFolder)
{
    test::ScopedXdgHome home;
    auto shelf = FileShelfStore::makeDefault(
        DataFolders::resolve(), [](const QUrl&) -> platform::Result<QByteArray, QString> {
            return platform::ok(QByteArray("b"));
        });
    EXPECT_EQ(shelf->filePath(), home.path() + "/data/Pinwell/file-shelf.json");
}

TEST_F(Shelf, worksWhenTheHomeIsReachedThroughALinkAndStillRefusesLinksThatAppearLater)
{
    // As on systems where /home is a link to /var/home.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/var/home/ann"));
    ASSERT_TRUE(QFile::link(dir.path() + "/var/home", dir.path() + "/home"));
    const QString home = dir.path() + "/home/ann";
    // Resolving follows the link at home once and hands the store a path through var/home. The
    // store can then refuse every link it meets without refusing this kind of system.
    const DataFolders folders =
        DataFolders::resolve(home + "/.local/share/Pinwell", home + "/.config/Pinwell");
    auto makeBookmark = [](const QUrl&) -> platform::Result<QByteArray, QString> {
        return platform::ok(QByteArray("b"));
    };

    auto shelf = FileShelfStore::makeDefault(folders, makeBookmark);
    EXPECT_FALSE(shelf->loadFailed());
    ASSERT_TRUE(shelf->add({file("a.txt")})) << shelf->error().value_or("").toStdString();
    EXPECT_TRUE(QFile::exists(home + "/.local/share/Pinwell/file-shelf.json"));
    EXPECT_EQ(FileShelfStore::makeDefault(folders, makeBookmark)->items(), shelf->items());

    // A link planted inside the resolved folder after start is refused as before.
    const QString support = dir.path() + "/var/home/ann/.local/share/Pinwell";
    // The file behind the new link is the valid one saved above, so a refusal can only be due to
    // the link itself.
    ASSERT_TRUE(QDir(support).rename("file-shelf.json", "elsewhere.json"));
    ASSERT_TRUE(QFile::link(support + "/elsewhere.json", support + "/file-shelf.json"));
    auto later = FileShelfStore::makeDefault(folders, makeBookmark);
    EXPECT_TRUE(later->loadFailed());
    EXPECT_FALSE(later->add({file("b.txt")}));
}
