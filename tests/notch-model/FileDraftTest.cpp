// Files added to the composer's file draft, removed from it, and dropped on the notch.
#include "ComposerTestModel.h"
#include "support/TestSupport.h"

#include "Pinwell/storage/FileShelfStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;

namespace {

// Checks how files enter the composer's file draft, leave it and become a cue. SetUp registers
// fake files and a folder and opens the composer, because files are refused while it is closed.
// acceptsFileDrop takes a batch whole or not at all, and saveFileDraft turns the draft into one
// cue. The shelf tests first attach a FileShelfStore to the drafts, then reach the same draft
// through acceptDroppedFiles or attachShelfItems. The drop test uses real temporary files, the
// others the fake ones.
class FileDraftTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The number is the fake file's identity. Putting the same path again with another number
        // imitates a replaced file, as a later test does with 99 for b.txt.
        t.files.putFile("/home/ann/a.txt", 11);
        t.files.putFile("/home/ann/b.txt", 12);
        t.files.put(
            platform::FileResourceValues{.path = "/home/ann/Projects",
                                         .fileIdentifier = QVariant(quint64(13)),
                                         .volumeUUID = platform::FakeFileBookmarks::volume(),
                                         .isAliasFile = false,
                                         .isSymbolicLink = false,
                                         .kind = platform::FileKind::directory});
        t.files.put(platform::FileResourceValues{.path = "/home/ann/socket",
                                                 .fileIdentifier = QVariant(quint64(14)),
                                                 .kind = platform::FileKind::other});
        vm.openComposer(editorPlace(), false);
    }
    static QUrl file(const QString& path) { return QUrl::fromLocalFile(path); }
    // Paths come back in draft order, so comparing the list also checks the order of the
    // attachments.
    QStringList draftPaths() const
    {
        QStringList paths;
        for (const auto& attachment : vm.drafts().fileDraftAttachments())
            paths.append(attachment.originalPath);
        return paths;
    }

    // Must stay declared before vm: members are initialised in declaration order, and vm binds to
    // the model that t holds.
    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
};

// Which files are taken and how a batch is refused are the drafts' rules (ComposerDraftsTest);
// here the composer follows them.
TEST_F(FileDraftTest, AddedFilesOpenTheFileComposerAndARefusedBatchSaysWhy)
{
    // The call does more than answer: when it returns true the files are already in the draft and
    // the composer has switched to its file form.
    ASSERT_TRUE(vm.acceptsFileDrop({file("/home/ann/a.txt"), file("/home/ann/Projects")}))
        << vm.validationMessage().value_or("").toStdString();
    EXPECT_EQ(draftPaths(), (QStringList{"/home/ann/a.txt", "/home/ann/Projects"}));
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attaching{AttachmentType::file}});

    // b.txt on its own would be fine, but the missing file refuses the whole batch, so the draft
    // below still holds just the first two paths.
    EXPECT_FALSE(vm.acceptsFileDrop({file("/home/ann/b.txt"), file("/home/ann/missing")}));
    EXPECT_EQ(vm.validationMessage(),
              "These attachments could not be added. Nothing in this batch was changed. This "
              "file is no longer available. It may have been moved or deleted.");
    EXPECT_EQ(draftPaths(), (QStringList{"/home/ann/a.txt", "/home/ann/Projects"}));

    vm.removeFirstFileAttachment();
    EXPECT_EQ(draftPaths(), QStringList{"/home/ann/Projects"});
    // Removing a file also clears the message left by the refused batch.
    EXPECT_EQ(vm.validationMessage(), std::nullopt);
}

TEST_F(FileDraftTest, FilesAreRefusedOutsideAnOpenComposer)
{
    // A fresh model is needed because SetUp has already opened the composer of the fixture's own.
    ComposerTestModel closed;
    EXPECT_FALSE(closed.model->acceptsFileDrop({file("/home/ann/a.txt")}));
    EXPECT_TRUE(closed.model->drafts().fileDraftAttachments().isEmpty());
}

TEST_F(FileDraftTest, AFileCueCarriesEveryAttachmentInOrder)
{
    ASSERT_TRUE(vm.acceptsFileDrop(
        {file("/home/ann/a.txt"), file("/home/ann/b.txt"), file("/home/ann/Projects")}));
    vm.drafts().setFileMessageDraft("  for Monday ");
    vm.saveFileDraft();
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    const Continuation& cue = t.repository.cues.first();
    const auto* payload = cue.payload.as<ContinuationPayload::File>();
    ASSERT_TRUE(payload);
    // The first attachment becomes the payload itself and the other two go into
    // additionalFileAttachments, so index 1 there is the third file, Projects.
    EXPECT_EQ(payload->originalPath, QString("/home/ann/a.txt"));
    EXPECT_EQ(payload->displayName, QString("a.txt"));
    EXPECT_TRUE(payload->bookmarkData);
    ASSERT_TRUE(cue.additionalFileAttachments);
    EXPECT_EQ(cue.additionalFileAttachments->size(), 2);
    EXPECT_EQ(cue.additionalFileAttachments->at(1).displayName, QString("Projects"));
    // The spaces around the typed message are trimmed when the cue is saved.
    EXPECT_EQ(cue.fileMessage, QString("for Monday"));
    // Saving empties the draft, so the next cue does not inherit these files.
    EXPECT_TRUE(vm.drafts().fileDraftAttachments().isEmpty());
}

TEST_F(FileDraftTest, DropsOnTheNotchGoToTheShelfAndOpenTheFileComposer)
{
    QTemporaryDir dir;
    FileShelfStore shelf(dir.filePath("file-shelf.json"),
                         [](const QUrl& url) -> platform::Result<QByteArray, QString> {
                             // The bookmark is simply the path as UTF-8 bytes, so shelving here
                             // does not depend on the platform's bookmarks.
                             return platform::ok(url.toLocalFile().toUtf8());
                         });
    QTemporaryDir files;
    const QString a = files.filePath("a.txt"), b = files.filePath("b.txt");
    for (const QString& path : {a, b}) {
        // Opening for writing creates the file on disk, and f closes it at the end of each round.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    vm.drafts().attachFileShelfStore(&shelf);

    EXPECT_TRUE(vm.acceptDroppedFiles({file(a)}, QPointF(3, 4)));
    EXPECT_EQ(vm.drafts().fileShelfItemCount(), 1);
    EXPECT_TRUE(vm.drafts().showsFileShelf());
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attaching{AttachmentType::file}});

    EXPECT_TRUE(vm.acceptDroppedFiles({file(a), file(b)}, QPointF(5, 6)));
    // a is dropped a second time together with b, and the count is 2 rather than 3: a file already
    // on the shelf is not added again.
    EXPECT_EQ(vm.drafts().fileShelfItemCount(), 2);

    // An empty drop is reported as not accepted.
    EXPECT_FALSE(vm.acceptDroppedFiles({}, QPointF()));
}

TEST_F(FileDraftTest, ShelfItemsStartAFreshFileDraftOnlyWhenEachIsStillTheSameFile)
{
    QTemporaryDir dir;
    FileShelfStore shelf(dir.filePath("file-shelf.json"), {});
    vm.drafts().attachFileShelfStore(&shelf);
    // Builds a shelf item by hand with a bookmark taken from the fake files at this moment, so the
    // item remembers the identity the file has now.
    const auto shelved = [this](const QString& path) {
        return FileAttachment{QUuid::createUuid(), path.section('/', -1), path,
                              t.files.createBookmark(path).value()};
    };
    const FileAttachment a = shelved("/home/ann/a.txt");
    const FileAttachment b = shelved("/home/ann/b.txt");

    // b was replaced by another file since it was shelved: nothing is attached.
    t.files.remove("/home/ann/b.txt");
    // The path is the same but the identity is 99 instead of 12, so the bookmark taken above no
    // longer fits the file.
    t.files.putFile("/home/ann/b.txt", 99);
    // a is unchanged, yet it is not attached either: one replaced file refuses the whole
    // selection, and the shelf carries the error.
    EXPECT_FALSE(vm.attachShelfItems({a, b}));
    EXPECT_TRUE(vm.drafts().fileDraftAttachments().isEmpty());
    EXPECT_TRUE(shelf.error());
    // Each file access opened for the check has to be closed again, after a refusal as well as
    // after the success below.
    EXPECT_EQ(t.files.openAccessCount(), 0);

    // A typed message alone counts as a draft in progress, so shelf items are refused rather than
    // mixed into it. Emptying the message makes the same call succeed.
    vm.drafts().setFileMessageDraft("typed");
    EXPECT_FALSE(vm.attachShelfItems({a}));
    vm.drafts().setFileMessageDraft("");

    vm.drafts().setShowsFileShelf(true);
    EXPECT_TRUE(vm.attachShelfItems({a}));
    EXPECT_EQ(draftPaths(), QStringList{"/home/ann/a.txt"});
    // Attaching from the shelf also hides it, leaving the file draft in view.
    EXPECT_FALSE(vm.drafts().showsFileShelf());
    EXPECT_EQ(t.files.openAccessCount(), 0);
}

} // namespace
