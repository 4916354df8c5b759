// The file form's rail: its tiles, the cards of the draft's files and how a card reads its file.
#include "Pinwell/composer/AttachmentRail.h"
#include "ComposerTestModel.h"
#include "FileWorkers.h"
#include "Pinwell/composer/FileCard.h"
#include "Pinwell/composer/FileFacts.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/storage/FileShelfStore.h"

#include <QAccessible>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(FileCardTest, KindsSizesAndPreviewPayloads)
{
    QTemporaryDir dir;
    platform::FakeFileBookmarks files;
    QImage(8, 6, QImage::Format_RGB32).save(dir.filePath("photo.png"));
    files.putFile(dir.filePath("photo.png"), 7);
    writeFile(dir.filePath("report.pdf"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
    writeFile(dir.filePath("BUDGET.NUMBERS"), QByteArray(1500, 'x'));
    writeFile(dir.filePath("data.csv"), "a,b\n1,2\n");
    writeFile(dir.filePath("song.mp3"), "ID3\x03\x00\x00\x00\x00\x00\x00");
    writeFile(dir.filePath("notes.txt"), "hello");
    QDir(dir.path()).mkdir("Projects");
    QFile::link(dir.filePath("photo.png"), dir.filePath("alias.png"));

    struct Case {
        const char* name;
        const char* kind;
        ComposerGlyph glyph;
        bool sized;
        bool preview;
    };
    const Case cases[] = {
        {"photo.png", "Image", ComposerGlyph::image, true, true},
        {"report.pdf", "PDF", ComposerGlyph::document, true, false},
        {"BUDGET.NUMBERS", "Spreadsheet", ComposerGlyph::spreadsheet, true, false},
        {"data.csv", "Spreadsheet", ComposerGlyph::spreadsheet, true, false},
        {"song.mp3", "Audio", ComposerGlyph::document, true, false},
        {"notes.txt", "File", ComposerGlyph::document, true, false},
        {"Projects", "Folder", ComposerGlyph::folder, false, false},
        {"alias.png", "Image", ComposerGlyph::image, true, false},
        {"gone.mp4", "Video", ComposerGlyph::document, false, false},
    };
    for (const Case& c : cases) {
        const FileCard card =
            FileCard::read(QUrl::fromLocalFile(dir.filePath(c.name)), files, QLocale::c());
        EXPECT_EQ(card.name, QString(c.name));
        EXPECT_EQ(card.kind, QString(c.kind)) << c.name;
        EXPECT_EQ(card.glyph(), c.glyph) << c.name;
        EXPECT_EQ(card.size.has_value(), c.sized) << c.name;
        EXPECT_EQ(card.previewPayload.has_value(), c.preview) << c.name;
    }
    EXPECT_EQ(
        FileCard::read(QUrl::fromLocalFile(dir.filePath("BUDGET.NUMBERS")), files, QLocale::c())
            .size,
        QStringLiteral("1.5 kB"));
    EXPECT_EQ(files.openAccessCount(), 0);
}

class AttachmentRailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vm.openComposer(editorPlace(), false);
        vm.selectComposerType(AttachmentType::file);
        t.settle();
        vm.attachFileShelfStore(&shelf);
    }

    void TearDown() override
    {
        ASSERT_TRUE(eventually([&] { return facts.isIdle(); }));
    }

    std::unique_ptr<AttachmentRail> makeRail(int width = 300)
    {
        auto rail = std::make_unique<AttachmentRail>(
            language, vm, facts,
            [this](ContinuationPayload payload) -> QCoro::Task<std::optional<QImage>> {
                loads.append(payload);
                co_return std::nullopt;
            });
        rail->resize(width, 90);
        rail->show();
        t.settle();
        return rail;
    }

    QUrl file(const QString& name, quint64 inode)
    {
        const QString path = dir.filePath(name);
        writeFile(path, "content");
        t.files.putFile(path, inode);
        return QUrl::fromLocalFile(path);
    }

    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
    QTemporaryDir dir;
    FileShelfStore shelf{dir.filePath("file-shelf.json"), bookmarksOn(t.files)};
    std::unique_ptr<platform::UserDefaults> languageDefaults = platform::UserDefaults::inMemory();
    LanguageStore language{*languageDefaults};
    FileFacts facts{t.files, t.clock};
    QList<ContinuationPayload> loads;
};

TEST(AttachmentRailLayoutTest, TilesShareTheRowUntilThereIsAFile)
{
    EXPECT_EQ(AttachmentRail::tileWidth(300, false), 146);
    EXPECT_EQ(AttachmentRail::tileWidth(200, false), 116);
    EXPECT_EQ(AttachmentRail::tileWidth(300, true), 116);
}

TEST_F(AttachmentRailTest, TheShelfTileCountsInTheChosenDigitsAndOpensTheShelf)
{
    language.setSelection(AppLanguage::ar);
    auto rail = makeRail();
    EXPECT_EQ(rail->shelfTile()->countText(), QStringLiteral("٠"));
    EXPECT_EQ(rail->addFilesTile()->countText(), QString());
    QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(rail->shelfTile());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->text(QAccessible::Value), QStringLiteral("٠")) << "zero is still said";
    EXPECT_EQ(tile->text(QAccessible::Name), QStringLiteral("رف الملفات"));
    ASSERT_TRUE(shelf.add({file("a.txt", 1), file("b.txt", 2), file("c.txt", 3)}));
    EXPECT_EQ(rail->shelfTile()->countText(), QStringLiteral("٣"));

    int pickerRequests = 0;
    vm.requestFilePicker = [&] { ++pickerRequests; };
    rail->addFilesTile()->click();
    EXPECT_EQ(pickerRequests, 1);
    rail->shelfTile()->click();
    EXPECT_TRUE(vm.showsFileShelf());
}

TEST_F(AttachmentRailTest, CardsFollowTheDraftAndRemoveTheirOwnFile)
{
    auto rail = makeRail();
    AttachmentCardItems& cards = rail->cardItems();
    EXPECT_EQ(cards.rowCount(), 0);
    EXPECT_EQ(rail->addFilesTile()->width(), 146);

    ASSERT_TRUE(vm.acceptsFileDrop({file("one.txt", 11), file("two.txt", 12)}));
    t.settle();
    ASSERT_EQ(cards.rowCount(), 2);
    EXPECT_EQ(rail->addFilesTile()->width(), 116);
    EXPECT_TRUE(eventually([&] { return cards.entry(1).card.size.has_value(); }));
    EXPECT_EQ(cards.detail(1), QStringLiteral("7 bytes"));
    EXPECT_EQ(cards.toolTip(1),
              QStringLiteral("two.txt\n7 bytes\nThis attachment is saved with the cue"));
    EXPECT_EQ(loads.size(), 2) << "each card asks once for its picture";

    cards.remove(0);
    t.settle();
    ASSERT_EQ(vm.fileDraftAttachments().size(), 1);
    EXPECT_EQ(vm.fileDraftAttachments().first().displayName, "two.txt");
    ASSERT_EQ(cards.rowCount(), 1);
    cards.remove(0);
    t.settle();
    EXPECT_EQ(cards.rowCount(), 0);
    EXPECT_FALSE(vm.fileDraftURL());
}

} // namespace
