// The composer's note, link and file drafts, the file draft's attachments and the file shelf.
#include "Pinwell/notch-model/ComposerDrafts.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Platform/fake/FakeFileBookmarks.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// The attachment tests read every path through a fake file system holding two files, a folder and
// an entry that is neither, so they need nothing on disk.
class ComposerDraftsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.putFile("/home/ann/a.txt", 11);
        files.putFile("/home/ann/b.txt", 12);
        files.put(platform::FileResourceValues{.path = "/home/ann/Projects",
                                               .fileIdentifier = QVariant(quint64(13)),
                                               .volumeUUID = platform::FakeFileBookmarks::volume(),
                                               .isAliasFile = false,
                                               .isSymbolicLink = false,
                                               .kind = platform::FileKind::directory});
        // This entry exists but is neither file nor folder, so it is refused with another message
        // than a path that is missing altogether.
        files.put(platform::FileResourceValues{.path = "/home/ann/socket",
                                               .fileIdentifier = QVariant(quint64(14)),
                                               .kind = platform::FileKind::other});
    }
    static QUrl file(const QString& path) { return QUrl::fromLocalFile(path); }
    QStringList draftPaths() const
    {
        QStringList paths;
        for (const auto& attachment : drafts.fileDraftAttachments())
            paths.append(attachment.originalPath);
        return paths;
    }
    // Adds the files as the composer does: read them all, then take them.
    bool add(const QList<QUrl>& urls)
    {
        // Reading takes nothing by itself: it returns a list or an error, so a failed batch leaves
        // here before the draft is touched.
        auto attachments = drafts.withFileAttachments(urls);
        if (attachments.isError())
            return false;
        drafts.setFileAttachments(attachments.value());
        return true;
    }

    // Must stay declared before `drafts`, whose initializer uses it; members are built in the
    // order of declaration.
    platform::FakeFileBookmarks files;
    ComposerDrafts drafts{ComposerDrafts::Services{.files = files}};
};

TEST_F(ComposerDraftsTest, FilesAreAddedOnceEachAfterTheOnesThere)
{
    // The third URL goes through `x/..` back to a.txt, so three URLs give two attachments, in the
    // order they first appeared.
    ASSERT_TRUE(
        add({file("/home/ann/a.txt"), file("/home/ann/Projects"), file("/home/ann/x/../a.txt")}));
    EXPECT_EQ(draftPaths(), (QStringList{"/home/ann/a.txt", "/home/ann/Projects"}));
    EXPECT_EQ(drafts.fileDraftURL(), file("/home/ann/a.txt"));
    EXPECT_EQ(drafts.droppedFileBookmark(), drafts.fileDraftAttachments().first().bookmarkData);
    EXPECT_TRUE(drafts.fileDraftWasDropped());

    // Here a.txt is already attached and is skipped, while b.txt goes to the end: two attachments
    // become three.
    ASSERT_TRUE(add({file("/home/ann/a.txt"), file("/home/ann/b.txt")}));
    EXPECT_EQ(draftPaths(),
              (QStringList{"/home/ann/a.txt", "/home/ann/Projects", "/home/ann/b.txt"}));
    // Access opened on a file has to be given back, or the count would stay above zero.
    EXPECT_EQ(files.openAccessCount(), 0);
}

TEST_F(ComposerDraftsTest, ABatchWithOneBadItemChangesNothing)
{
    ASSERT_TRUE(add({file("/home/ann/a.txt")}));
    // In the mixed batches the good b.txt comes first, so taking files one by one until a bad one
    // turns up would leave it in the draft.
    const struct {
        QList<QUrl> urls;
        QString message;
    } cases[] = {
        {{}, "Choose local files or folders."},
        {{file("/home/ann/b.txt"), QUrl("https://example.com/c.txt")},
         "Choose local files or folders."},
        {{file("/home/ann/b.txt"), file("/home/ann/socket")},
         "These attachments could not be added. Nothing in this batch was changed. Read this "
         "cue in Details. It does not have an attachment to open."},
        {{file("/home/ann/b.txt"), file("/home/ann/missing")},
         "These attachments could not be added. Nothing in this batch was changed. This file is "
         "no longer available. It may have been moved or deleted."},
    };
    for (const auto& c : cases) {
        const auto attachments = drafts.withFileAttachments(c.urls);
        ASSERT_TRUE(attachments.isError());
        EXPECT_EQ(attachments.error(), c.message);
        EXPECT_EQ(draftPaths(), QStringList{"/home/ann/a.txt"});
    }
    EXPECT_EQ(files.openAccessCount(), 0);
}

TEST_F(ComposerDraftsTest, RemovingTheLastAttachmentClearsTheFileDraft)
{
    ASSERT_TRUE(add({file("/home/ann/a.txt"), file("/home/ann/b.txt")}));
    // With a.txt gone, b.txt moves to the front, and the draft's URL and bookmark must move with
    // it.
    drafts.removeFirstFileAttachment();
    EXPECT_EQ(draftPaths(), QStringList{"/home/ann/b.txt"});
    EXPECT_EQ(drafts.fileDraftURL(), file("/home/ann/b.txt"));
    EXPECT_EQ(drafts.droppedFileBookmark(), drafts.fileDraftAttachments().first().bookmarkData);

    // Once the list is empty nothing may linger: a URL or dropped flag left behind would describe
    // a file the draft no longer holds.
    drafts.removeFileAttachment(drafts.fileDraftAttachments().first().id);
    EXPECT_TRUE(drafts.fileDraftAttachments().isEmpty());
    EXPECT_EQ(drafts.fileDraftURL(), std::nullopt);
    EXPECT_EQ(drafts.droppedFileBookmark(), std::nullopt);
    EXPECT_FALSE(drafts.fileDraftWasDropped());
    EXPECT_FALSE(drafts.hasFileDraft());
}

// The owner's follow-up of an edit (the pill's reading of the note, its autofill state) runs
// after every view has seen the new text, and only when the text changed.
TEST_F(ComposerDraftsTest, AnEditIsFollowedUpAfterItsChangeReachedEveryone)
{
    // All four handlers write into one list, so it shows the order across signals. Each Edited
    // handler is connected before its Changed handler, so a list with the change first comes from
    // the order of emission, not of connection.
    QStringList order;
    QObject::connect(&drafts, &ComposerDrafts::noteDraftEdited, [&] { order << "note edited"; });
    QObject::connect(&drafts, &ComposerDrafts::noteDraftChanged, [&] { order << "note changed"; });
    QObject::connect(&drafts, &ComposerDrafts::linkDraftEdited, [&] { order << "link edited"; });
    QObject::connect(&drafts, &ComposerDrafts::linkDraftChanged, [&] { order << "link changed"; });

    drafts.setNoteDraft("Call Anna");
    // The same text again emits neither signal, so three calls give four entries.
    drafts.setNoteDraft("Call Anna");
    drafts.setLinkDraft("https://example.com");
    EXPECT_EQ(order, (QStringList{"note changed", "note edited", "link changed", "link edited"}));
}

TEST_F(ComposerDraftsTest, ADropOnTheShelfMarksOnlyTheFilesThatArrived)
{
    QTemporaryDir dir;
    QTemporaryDir folder;
    const QString a = folder.filePath("a.txt"), b = folder.filePath("b.txt");
    for (const QString& path : {a, b}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    int shelvesMade = 0;
    const auto bookmark = [](const QUrl& url) -> platform::Result<QByteArray, QString> {
        return platform::ok(url.toLocalFile().toUtf8());
    };
    const auto makeShelf = [&] {
        ++shelvesMade;
        return std::make_unique<FileShelfStore>(dir.filePath("file-shelf.json"), bookmark);
    };
    // The fixture's `drafts` has no way to make a shelf, so this test needs drafts of its own.
    ComposerDrafts own{ComposerDrafts::Services{.files = files, .makeFileShelfStore = makeShelf}};
    ASSERT_TRUE(own.prepareFileShelf());
    // The second call finds the shelf in place and succeeds without asking the factory again.
    ASSERT_TRUE(own.prepareFileShelf());
    EXPECT_EQ(shelvesMade, 1);

    EXPECT_TRUE(own.shelveFiles({file(a)}, QPointF(3, 4)));
    EXPECT_TRUE(own.showsFileShelf());
    EXPECT_EQ(own.fileShelfItemCount(), 1);

    // a.txt is on the shelf already, so this drop brings one new file: the count goes from 1 to 2
    // and the only arrival is the item at index 1.
    EXPECT_TRUE(own.shelveFiles({file(a), file(b)}, QPointF(5, 6)));
    EXPECT_EQ(own.fileShelfItemCount(), 2);
    ASSERT_EQ(own.fileShelfArrivalIDs().size(), 1);
    EXPECT_EQ(*own.fileShelfArrivalIDs().begin(), own.fileShelfStore()->items().at(1).id);
    EXPECT_EQ(own.fileShelfDropPoint(), QPointF(5, 6));

    EXPECT_FALSE(own.shelveFiles({QUrl("https://example.com/c.txt")}, QPointF()));
    // A refused drop also clears the arrivals of the drop before it, so b.txt is no longer marked.
    EXPECT_TRUE(own.fileShelfArrivalIDs().isEmpty());

    // Without a shelf to make, there is nothing to drop on.
    EXPECT_FALSE(drafts.prepareFileShelf());
    EXPECT_FALSE(drafts.shelveFiles({file(a)}, QPointF()));
}

} // namespace
