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

class FileDraftTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    QStringList draftPaths() const
    {
        QStringList paths;
        for (const auto& attachment : vm.fileDraftAttachments())
            paths.append(attachment.originalPath);
        return paths;
    }

    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
};

TEST_F(FileDraftTest, FilesAreAddedOnceEachAndTheComposerShowsTheFile)
{
    ASSERT_TRUE(vm.acceptsFileDrop(
        {file("/home/ann/a.txt"), file("/home/ann/Projects"), file("/home/ann/x/../a.txt")}))
        << vm.validationMessage().value_or("").toStdString();
    EXPECT_EQ(draftPaths(), (QStringList{"/home/ann/a.txt", "/home/ann/Projects"}));
    EXPECT_EQ(vm.fileDraftURL(), file("/home/ann/a.txt"));
    EXPECT_EQ(vm.droppedFileBookmark(), vm.fileDraftAttachments().first().bookmarkData);
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attaching{AttachmentType::file}});

    EXPECT_TRUE(vm.acceptsFileDrop({file("/home/ann/a.txt"), file("/home/ann/b.txt")}));
    EXPECT_EQ(draftPaths(),
              (QStringList{"/home/ann/a.txt", "/home/ann/Projects", "/home/ann/b.txt"}));
    EXPECT_EQ(t.files.openAccessCount(), 0);
}

TEST_F(FileDraftTest, ABatchWithOneBadItemChangesNothing)
{
    ASSERT_TRUE(vm.acceptsFileDrop({file("/home/ann/a.txt")}));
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
        EXPECT_FALSE(vm.acceptsFileDrop(c.urls));
        EXPECT_EQ(vm.validationMessage(), c.message);
        EXPECT_EQ(draftPaths(), QStringList{"/home/ann/a.txt"});
    }
    EXPECT_EQ(t.files.openAccessCount(), 0);
}

TEST_F(FileDraftTest, FilesAreRefusedOutsideAnOpenComposer)
{
    ComposerTestModel closed;
    EXPECT_FALSE(closed.model->acceptsFileDrop({file("/home/ann/a.txt")}));
    EXPECT_TRUE(closed.model->fileDraftAttachments().isEmpty());
}

TEST_F(FileDraftTest, RemovingTheLastAttachmentClearsTheFileDraft)
{
    ASSERT_TRUE(vm.acceptsFileDrop({file("/home/ann/a.txt"), file("/home/ann/b.txt")}));
    vm.removeFirstFileAttachment();
    EXPECT_EQ(draftPaths(), QStringList{"/home/ann/b.txt"});
    EXPECT_EQ(vm.fileDraftURL(), file("/home/ann/b.txt"));
    vm.removeFileAttachment(vm.fileDraftAttachments().first());
    EXPECT_TRUE(vm.fileDraftAttachments().isEmpty());
    EXPECT_EQ(vm.fileDraftURL(), std::nullopt);
    EXPECT_EQ(vm.droppedFileBookmark(), std::nullopt);
}

TEST_F(FileDraftTest, AFileCueCarriesEveryAttachmentInOrder)
{
    ASSERT_TRUE(vm.acceptsFileDrop(
        {file("/home/ann/a.txt"), file("/home/ann/b.txt"), file("/home/ann/Projects")}));
    vm.setFileMessageDraft("  for Monday ");
    vm.saveFileDraft();
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    const Continuation& cue = t.repository.cues.first();
    const auto* payload = cue.payload.as<ContinuationPayload::File>();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->originalPath, QString("/home/ann/a.txt"));
    EXPECT_EQ(payload->displayName, QString("a.txt"));
    EXPECT_TRUE(payload->bookmarkData);
    ASSERT_TRUE(cue.additionalFileAttachments);
    EXPECT_EQ(cue.additionalFileAttachments->size(), 2);
    EXPECT_EQ(cue.additionalFileAttachments->at(1).displayName, QString("Projects"));
    EXPECT_EQ(cue.fileMessage, QString("for Monday"));
    EXPECT_TRUE(vm.fileDraftAttachments().isEmpty());
}

TEST_F(FileDraftTest, DropsOnTheNotchGoToTheShelfAndHighlightTheNewItems)
{
    QTemporaryDir dir;
    FileShelfStore shelf(dir.filePath("file-shelf.json"),
                         [](const QUrl& url) -> platform::Result<QByteArray, QString> {
                             return platform::ok(url.toLocalFile().toUtf8());
                         });
    QTemporaryDir files;
    const QString a = files.filePath("a.txt"), b = files.filePath("b.txt");
    for (const QString& path : {a, b}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    vm.attachFileShelfStore(&shelf);

    EXPECT_TRUE(vm.acceptDroppedFiles({file(a)}, QPointF(3, 4)));
    EXPECT_EQ(vm.fileShelfItemCount(), 1);
    EXPECT_TRUE(vm.showsFileShelf());
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attaching{AttachmentType::file}});

    EXPECT_TRUE(vm.acceptDroppedFiles({file(a), file(b)}, QPointF(5, 6)));
    EXPECT_EQ(vm.fileShelfItemCount(), 2);
    ASSERT_EQ(vm.fileShelfArrivalIDs().size(), 1);
    EXPECT_EQ(*vm.fileShelfArrivalIDs().begin(), shelf.items().at(1).id);
    EXPECT_EQ(vm.fileShelfDropPoint(), QPointF(5, 6));

    EXPECT_FALSE(vm.acceptDroppedFiles({}, QPointF()));
}

TEST_F(FileDraftTest, ShelfItemsStartAFreshFileDraftOnlyWhenEachIsStillTheSameFile)
{
    QTemporaryDir dir;
    FileShelfStore shelf(dir.filePath("file-shelf.json"), {});
    vm.attachFileShelfStore(&shelf);
    const auto shelved = [this](const QString& path) {
        return FileAttachment{QUuid::createUuid(), path.section('/', -1), path,
                              t.files.createBookmark(path).value()};
    };
    const FileAttachment a = shelved("/home/ann/a.txt");
    const FileAttachment b = shelved("/home/ann/b.txt");

    // b was replaced by another file since it was shelved: nothing is attached.
    t.files.remove("/home/ann/b.txt");
    t.files.putFile("/home/ann/b.txt", 99);
    EXPECT_FALSE(vm.attachShelfItems({a, b}));
    EXPECT_TRUE(vm.fileDraftAttachments().isEmpty());
    EXPECT_TRUE(shelf.error());
    EXPECT_EQ(t.files.openAccessCount(), 0);

    vm.setFileMessageDraft("typed");
    EXPECT_FALSE(vm.attachShelfItems({a}));
    vm.setFileMessageDraft("");

    vm.setShowsFileShelf(true);
    EXPECT_TRUE(vm.attachShelfItems({a}));
    EXPECT_EQ(draftPaths(), QStringList{"/home/ann/a.txt"});
    EXPECT_FALSE(vm.showsFileShelf());
    EXPECT_EQ(t.files.openAccessCount(), 0);
}

} // namespace
