// The file form's rail: its tiles, the cards of the draft's files and how a card reads its file.
#include "Pinwell/composer/AttachmentRail.h"
#include "ComposerTestModel.h"
#include "FileWorkers.h"
#include "Pinwell/composer/FileCard.h"
#include "Pinwell/composer/FileFacts.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Platform/fake/AnswerGate.h"
#include "support/FixedReduceMotion.h"
#include "tests/support/Ink.h"
#include "tests/support/notch-model/RecordedWindowRequests.h"

#include <QAccessible>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

// Returns nothing because a fatal gtest assertion needs a void function. A failed open ends this
// helper but not its caller. The file is closed as it goes out of scope, so the bytes are on disk
// when the call returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads one card for each sort of file and compares kind, glyph, size and preview. Real files lie
// in a temporary folder, while the fake bookmarks know just photo.png.
TEST(FileCardTest, KindsSizesAndPreviewPayloads)
{
    QTemporaryDir dir;
    platform::FakeFileBookmarks files;
    QImage(8, 6, QImage::Format_RGB32).save(dir.filePath("photo.png"));
    files.putFile(dir.filePath("photo.png"), 7);
    writeFile(dir.filePath("report.pdf"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
    // The upper-case extension shows that the kind does not depend on case, and the 1500 bytes
    // serve the size check at the end.
    writeFile(dir.filePath("BUDGET.NUMBERS"), QByteArray(1500, 'x'));
    writeFile(dir.filePath("data.csv"), "a,b\n1,2\n");
    writeFile(dir.filePath("song.mp3"), "ID3\x03\x00\x00\x00\x00\x00\x00");
    writeFile(dir.filePath("notes.txt"), "hello");
    QDir(dir.path()).mkdir("Projects");
    // A link keeps the image kind and gets a size but yields no preview payload, unlike the photo
    // it points to.
    QFile::link(dir.filePath("photo.png"), dir.filePath("alias.png"));

    struct Case {
        const char* name;
        const char* kind;
        ComposerGlyph glyph;
        bool sized;
        bool preview;
    };
    // The last row was never written to disk: its kind still comes from the name, but it has no
    // size. The folder has none either.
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
    // Sizes use decimal units: 1500 bytes divided by 1000 is 1.5 kB, where a division by 1024
    // would give about 1.46.
    EXPECT_EQ(
        FileCard::read(QUrl::fromLocalFile(dir.filePath("BUDGET.NUMBERS")), files, QLocale::c())
            .size,
        QStringLiteral("1.5 kB"));
    // No access to a file may stay open once the cards have been read.
    EXPECT_EQ(files.openAccessCount(), 0);
}

// Gives each test an open composer in its file form, a shelf, a language store and a gate that can
// hold back pictures. The members' order matters, as C++ builds them downwards and destroys them
// upwards: the model comes before the reference to it, the folder before the shelf stored in it,
// and the defaults before the language store that uses them.
class AttachmentRailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vm.openComposer(editorPlace(), false);
        vm.selectComposerType(AttachmentType::file);
        t.settle();
        vm.drafts().attachFileShelfStore(&shelf);
    }

    void TearDown() override
    {
        // Reading of files may still be under way when a test's body ends. Waiting here keeps the
        // folder and the fake files alive until that work is done.
        ASSERT_TRUE(eventually([&] { return facts.isIdle(); }));
    }

    // Builds a shown rail that the test owns, so it is gone before the fixture's members are. At
    // the default width of 300 a tile is 146 wide without files and 116 with them, the numbers
    // used throughout the tests below.
    std::unique_ptr<AttachmentRail> makeRail(int width = 300)
    {
        auto rail = std::make_unique<AttachmentRail>(
            language, vm, facts,
            [this](ContinuationPayload payload) -> QCoro::Task<std::optional<QImage>> {
                // Recorded before the first wait, so a request counts even while the gate is held.
                // The answer is always no picture: a card's loading ends because an answer came,
                // not because there is an image to show.
                loads.append(payload);
                co_await pictures.wait();
                co_return std::nullopt;
            });
        rail->resize(width, 90);
        rail->show();
        t.settle();
        return rail;
    }

    // Writes a real file of seven bytes and tells the fake bookmarks of it as well, since a card
    // needs both. Files used together in a test get different inodes, so that they count as
    // different files.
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
    // The payloads for which the rail asked for a picture, in the order of asking.
    QList<ContinuationPayload> loads;
    // While held, the cards' pictures are still loading.
    platform::AnswerGate pictures;
};

TEST(AttachmentRailLayoutTest, TilesShareTheRowUntilThereIsAFile)
{
    // Two tiles of 146 fill 292 of the 300 and leave 8 over. At 200 an equal share would be at
    // most 100, yet the tile keeps 116, the same width it takes once there is a file.
    EXPECT_EQ(AttachmentRail::tileWidth(300, false), 146);
    EXPECT_EQ(AttachmentRail::tileWidth(200, false), 116);
    EXPECT_EQ(AttachmentRail::tileWidth(300, true), 116);
}

TEST_F(AttachmentRailTest, TheShelfTileCountsInTheChosenDigitsAndOpensTheShelf)
{
    language.setSelection(AppLanguage::ar);
    auto rail = makeRail();
    // The count is written in Arabic digits even at zero, while the tile for adding files has no
    // count and gives an empty text.
    EXPECT_EQ(rail->shelfTile()->countText(), QStringLiteral("٠"));
    EXPECT_EQ(rail->addFilesTile()->countText(), QString());
    QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(rail->shelfTile());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->text(QAccessible::Value), QStringLiteral("٠")) << "zero is still said";
    EXPECT_EQ(tile->text(QAccessible::Name), QStringLiteral("رف الملفات"));
    // The files go straight into the store, with no call on the rail, so the tile has to follow
    // the store by itself.
    ASSERT_TRUE(shelf.add({file("a.txt", 1), file("b.txt", 2), file("c.txt", 3)}));
    EXPECT_EQ(rail->shelfTile()->countText(), QStringLiteral("٣"));

    test::RecordedWindowRequests requests;
    // The request for a picker is just recorded here, so the click opens no dialog.
    vm.setWindowRequests(&requests);
    rail->addFilesTile()->click();
    EXPECT_EQ(requests.requests, QStringList{"filePicker"});
    rail->shelfTile()->click();
    EXPECT_TRUE(vm.drafts().showsFileShelf());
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
    // Lets the tiles' spring come to rest; until then their width lies somewhere between 146 and
    // 116.
    t.advance(std::chrono::seconds(1));
    EXPECT_EQ(rail->addFilesTile()->width(), 116);
    // The size is read separately from the card's appearance and may come later, so the test polls
    // for it. The detail below is the length of the text that file() writes.
    EXPECT_TRUE(eventually([&] { return cards.entry(1).card.size.has_value(); }));
    EXPECT_EQ(cards.detail(1), QStringLiteral("7 bytes"));
    EXPECT_EQ(cards.toolTip(1),
              QStringLiteral("two.txt\n7 bytes\nThis attachment is saved with the cue"));
    EXPECT_EQ(loads.size(), 2) << "each card asks once for its picture";

    // Rows are counted anew after a removal: with one.txt gone, two.txt moves up to row 0, and the
    // second remove(0) takes it.
    cards.remove(0);
    t.settle();
    ASSERT_EQ(vm.drafts().fileDraftAttachments().size(), 1);
    EXPECT_EQ(vm.drafts().fileDraftAttachments().first().displayName, "two.txt");
    ASSERT_EQ(cards.rowCount(), 1);
    cards.remove(0);
    t.settle();
    EXPECT_EQ(cards.rowCount(), 0);
    // With the last file gone the draft has no file URL left either.
    EXPECT_FALSE(vm.drafts().fileDraftURL());
}

// Assistive technology reaches each card as a list item named after its file, and in it the
// remove button, named "Remove" and the file's name in the chosen language, which removes that
// file from the draft.
TEST_F(AttachmentRailTest, EachCardsRemoveButtonIsNamedForItsFileAndRemovesIt)
{
    auto rail = makeRail();
    ASSERT_TRUE(vm.acceptsFileDrop({file("one.txt", 11), file("two.txt", 12)}));
    t.settle();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rail->cards());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->childCount(), 2);
    // The second card is used on purpose: a button that acted on the first row whatever its card
    // would remove one.txt and fail the check at the end.
    QAccessibleInterface* card = list->child(1);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->role(), QAccessible::ListItem);
    EXPECT_EQ(card->text(QAccessible::Name), QString("two.txt"));
    EXPECT_EQ(card->parent(), list);
    QAccessibleInterface* remove = card->child(0);
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->role(), QAccessible::Button);
    EXPECT_EQ(remove->text(QAccessible::Name), QString("Remove two.txt"));
    EXPECT_EQ(remove->parent(), card);
    const QRect cardArea = card->rect();
    EXPECT_TRUE(cardArea.contains(remove->rect())) << "the button sits on its card";
    // Accessible rectangles are in screen coordinates, and childAt() expects the same. The centre
    // of the card must find the card and not its button.
    EXPECT_EQ(list->childAt(cardArea.center().x(), cardArea.center().y()), card);

    language.setSelection(AppLanguage::de);
    // German puts the file's name before the verb, so the label has to be a whole phrase with a
    // place for the name, not a word set in front of it.
    EXPECT_EQ(list->child(1)->child(0)->text(QAccessible::Name), QString("two.txt entfernen"));

    ASSERT_TRUE(remove->actionInterface());
    // Presses the button through its accessible action, the way assistive technology does, without
    // any pointer event.
    remove->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    t.settle();
    ASSERT_EQ(vm.drafts().fileDraftAttachments().size(), 1);
    EXPECT_EQ(vm.drafts().fileDraftAttachments().first().displayName, "one.txt");
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QString("one.txt"));
    pictures.release();
}

// While a card's picture loads, the card holds a busy indicator named "Loading thumbnail"; it
// goes once the picture has come.
TEST_F(AttachmentRailTest, ACardSaysItsPictureIsLoadingUntilItArrives)
{
    // The gate has to close before the file is dropped, or the picture could be answered before
    // the loading state is looked at.
    pictures.hold();
    auto rail = makeRail();
    ASSERT_TRUE(vm.acceptsFileDrop({file("photo.png", 21)}));
    t.settle();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rail->cards());
    ASSERT_EQ(list->childCount(), 1);
    ASSERT_TRUE(rail->cardItems().entry(0).loading);
    QAccessibleInterface* card = list->child(0);
    // The remove button is child 0 and the busy indicator child 1. The indicator comes second, so
    // the button keeps its index when loading ends.
    ASSERT_EQ(card->childCount(), 2);
    QAccessibleInterface* loading = card->child(1);
    EXPECT_EQ(loading->role(), QAccessible::ProgressBar);
    EXPECT_EQ(loading->text(QAccessible::Name), QString("Loading thumbnail"));
    EXPECT_TRUE(loading->state().busy);

    pictures.release();
    t.settle();
    EXPECT_FALSE(rail->cardItems().entry(0).loading);
    EXPECT_EQ(list->child(0)->childCount(), 1) << "only the remove button is left";
}

// The shelf tile's badge fades in with its first count above zero and a new count rolls in over
// the old one, in 0.16 s; with reduced motion each change is at once.
TEST_F(AttachmentRailTest, TheShelfCountsBadgeFadesInAndANewCountRollsIn)
{
    auto rail = makeRail();
    FileModeActionTile* tile = rail->shelfTile();
    ASSERT_EQ(tile->count(), 0);
    EXPECT_EQ(tile->badgeOpacity(), 0) << "no badge for nothing";

    ASSERT_TRUE(shelf.add({file("a.txt", 1)}));
    EXPECT_EQ(tile->count(), 1);
    // The clock has not moved since the file was added, so the fade is still at its start.
    EXPECT_LT(tile->badgeOpacity(), 0.05);
    // At 80 of 160 ms the badge is past half but not full. The next 100 ms bring the total to 180,
    // beyond the end of the fade.
    t.advance(std::chrono::milliseconds(80));
    EXPECT_GT(tile->badgeOpacity(), 0.5);
    EXPECT_LT(tile->badgeOpacity(), 1);
    t.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(tile->badgeOpacity(), 1);

    ASSERT_TRUE(shelf.add({file("b.txt", 2)}));
    EXPECT_EQ(tile->badgeOpacity(), 1) << "the badge stays while the count changes";
    // The second file starts a new roll from zero while the badge's own opacity stays full: the
    // two changes are measured apart.
    EXPECT_LT(tile->countChangeProgress(), 0.05);
    t.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(tile->countChangeProgress(), 1);

    test::FixedReduceMotion reduced(true);
    // Both files go in one call, so the count falls from 2 to 0 in a single step. The clock does
    // not move before the checks, so an animated badge would still be seen.
    shelf.remove({shelf.items().first().id, shelf.items().last().id});
    EXPECT_EQ(tile->count(), 0);
    EXPECT_EQ(tile->badgeOpacity(), 0) << "gone at once";
}

// When the draft's files change the rail moves with a spring (0.32 s, damping 0.82): the tiles
// give a new card room and it fades in, and a card whose file left fades out; with reduced motion
// every change is there at once.
TEST_F(AttachmentRailTest, TheTilesAndANewCardMoveWithTheFilesSpring)
{
    // Each pass builds its own rail and ends with an empty draft, which is why the second can
    // start at 146 again.
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "full motion");
        test::FixedReduceMotion motion(reduce);
        auto rail = makeRail();
        EXPECT_EQ(rail->addFilesTile()->width(), 146);
        // Each pass drops a file with its own name and inode, so the second pass does not bring
        // back the file that the first one removed.
        ASSERT_TRUE(vm.acceptsFileDrop({file(reduce ? "b.txt" : "a.txt", reduce ? 32 : 31)}));
        t.settle();
        AttachmentCardItems& cards = rail->cardItems();
        ASSERT_EQ(cards.rowCount(), 1);
        if (reduce) {
            EXPECT_EQ(rail->addFilesTile()->width(), 116);
            EXPECT_EQ(cards.presence(0), 1);
        } else {
            EXPECT_GT(rail->addFilesTile()->width(), 140) << "not at once";
            EXPECT_LT(cards.presence(0), 0.1);
            // 96 ms is less than a third of the spring's 0.32 s, so width and presence must lie
            // strictly between start and end.
            t.advance(std::chrono::milliseconds(96));
            EXPECT_LT(rail->addFilesTile()->width(), 140);
            EXPECT_GT(rail->addFilesTile()->width(), 116);
            EXPECT_GT(cards.presence(0), 0.2);
            EXPECT_LT(cards.presence(0), 1);
            t.advance(std::chrono::seconds(1));
            EXPECT_EQ(rail->addFilesTile()->width(), 116);
            EXPECT_EQ(cards.presence(0), 1);
        }
        // The row leaves the model at once. What fades after that is measured by
        // departingPresence(), since the card no longer has a row to ask.
        vm.removeFirstFileAttachment();
        t.settle();
        ASSERT_EQ(cards.rowCount(), 0);
        if (reduce) {
            EXPECT_EQ(rail->departingPresence(), 0) << "gone at once";
        } else {
            EXPECT_GT(rail->departingPresence(), 0.9) << "the card fades out where it stood";
            t.advance(std::chrono::milliseconds(96));
            EXPECT_GT(rail->departingPresence(), 0);
            EXPECT_LT(rail->departingPresence(), 0.8);
        }
        // After a full second the spring has settled, so exact values can be expected in both
        // passes.
        t.advance(std::chrono::seconds(1));
        EXPECT_EQ(rail->departingPresence(), 0);
        EXPECT_EQ(rail->addFilesTile()->width(), 146) << "the tiles take the row back";
    }
}

// A tile's surface and border come up with the pointer in an ease-out of 0.12 s, and a press
// shrinks it to 0.97 with a spring; with reduced motion the hover is at once and the tile never
// shrinks.
TEST_F(AttachmentRailTest, ATileHoversAndShrinksWhenPressedWithItsOwnMotion)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "full motion");
        test::FixedReduceMotion motion(reduce);
        auto rail = makeRail();
        FileModeActionTile* tile = rail->addFilesTile();
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        // The enter event is sent by hand, so hovering does not depend on where the real pointer
        // is.
        QCoreApplication::sendEvent(tile, &enter);
        if (reduce) {
            EXPECT_EQ(tile->hoverLevel(), 1);
        } else {
            EXPECT_LT(tile->hoverLevel(), 0.05);
            // 64 ms is about half of the 0.12 s ease. Another 80 make 144, by which time the level
            // must be exactly 1.
            t.advance(std::chrono::milliseconds(64));
            EXPECT_GT(tile->hoverLevel(), 0.3);
            EXPECT_LT(tile->hoverLevel(), 1);
            t.advance(std::chrono::milliseconds(80));
            EXPECT_EQ(tile->hoverLevel(), 1);
        }
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(20, 20));
        if (!reduce) {
            // The scale starts near 1 and moves with the clock; a press that jumped straight to
            // 0.97 would fail here.
            EXPECT_GT(tile->scale(), 0.995) << "the press springs in";
            t.advance(std::chrono::milliseconds(48));
            EXPECT_LT(tile->scale(), 0.995);
        }
        t.advance(std::chrono::seconds(1));
        // A spring comes close to its target, hence the tolerance. After the release below, the
        // scale must be exactly 1 again.
        EXPECT_NEAR(tile->scale(), reduce ? 1.0 : 0.97, 1e-3);
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(20, 20));
        t.advance(std::chrono::seconds(1));
        EXPECT_EQ(tile->scale(), 1);
    }
}

// While a card's picture loads its busy indicator turns; it stops once the picture is there.
TEST_F(AttachmentRailTest, ALoadingCardsIndicatorTurnsUntilThePictureComes)
{
    pictures.hold();
    auto rail = makeRail();
    ASSERT_TRUE(vm.acceptsFileDrop({file("photo.png", 41)}));
    t.settle();
    // Waits for the card's own fade to end. Otherwise two pictures taken at different times would
    // differ even if the indicator stood still.
    t.advance(std::chrono::seconds(1));
    ASSERT_TRUE(rail->cardItems().entry(0).loading);
    const QRect card = rail->cards()->visualRect(rail->cardItems().index(0));
    // Works out the indicator's place from the card's corner and the delegate's fixed size, so
    // that only this area is compared and changes elsewhere on the card cannot decide the result.
    const QRect spinner = AttachmentCardDelegate::loadingIndicator(
        QRect(card.topLeft(), QSize(AttachmentCardDelegate::width, AttachmentCardDelegate::height)),
        Qt::LeftToRight);
    const auto indicator = [&] { return rail->cards()->viewport()->grab(spinner).toImage(); };
    const QImage first = indicator();
    t.advance(std::chrono::milliseconds(250));
    const QImage later = indicator();
    EXPECT_NE(first, later) << "the indicator turned";

    pictures.release();
    t.settle();
    EXPECT_FALSE(rail->cardItems().entry(0).loading);
    const QImage done = indicator();
    // The same 250 ms in which the indicator visibly turned before, so equal pictures now mean
    // that it has stopped.
    t.advance(std::chrono::milliseconds(250));
    EXPECT_EQ(indicator(), done) << "nothing turns once the picture is there";
}

// A card's kind ("Folder", "Image", …) is written and announced in the chosen language.
TEST_F(AttachmentRailTest, ACardsKindIsInTheChosenLanguage)
{
    language.setSelection(AppLanguage::de);
    QDir(dir.path()).mkdir("Projekte");
    // file() makes plain files, so the folder is entered in the fake by hand, as a directory with
    // an identifier of its own.
    t.files.put({.path = dir.filePath("Projekte"),
                 .fileIdentifier = QVariant(quint64(51)),
                 .volumeUUID = platform::FakeFileBookmarks::volume(),
                 .isAliasFile = false,
                 .isSymbolicLink = false,
                 .kind = platform::FileKind::directory});
    auto rail = makeRail();
    ASSERT_TRUE(vm.acceptsFileDrop({QUrl::fromLocalFile(dir.filePath("Projekte"))}));
    t.settle();
    AttachmentCardItems& cards = rail->cardItems();
    // The entry keeps the kind as the English word "Folder" under any language. It is translated
    // when the description is asked for, which is why German shows up below and not here.
    ASSERT_TRUE(eventually([&] { return cards.entry(0).card.kind == "Folder"; }));
    EXPECT_TRUE(cards.data(cards.index(0), Qt::AccessibleDescriptionRole)
                    .toString()
                    .endsWith(QStringLiteral(", Ordner")))
        << cards.data(cards.index(0), Qt::AccessibleDescriptionRole).toString().toStdString();
}

// In Arabic a card reads from the right: the picture at the top right, and the file's name and
// size under it, starting at the right edge, the Latin name in its own order.
TEST_F(AttachmentRailTest, InArabicACardsTextsStartAtItsRightEdge)
{
    // Set before the rail is built, so that the rail is laid out from right to left from its first
    // painting.
    const test::ApplicationDirection arabicApplication(Qt::RightToLeft);
    language.setSelection(AppLanguage::ar);
    auto rail = makeRail();
    ASSERT_TRUE(vm.acceptsFileDrop({file("a.txt", 11)}));
    t.settle();
    // The card must have faded in fully and its size must have arrived, or the ink measured below
    // would be faint or lack the second line.
    t.advance(std::chrono::seconds(1));
    ASSERT_TRUE(eventually([&] { return rail->cardItems().entry(0).card.size.has_value(); }));
    QWidget* viewport = rail->cards()->viewport();
    const QRect card = rail->cards()->visualRect(rail->cardItems().index(0));
    ASSERT_FALSE(card.isEmpty());
    const QImage image = test::paintedOnBlack(*viewport);
    // The name and the size, in the two lines under the 24-pixel picture.
    const QRect texts(card.left(), card.top() + 7 + 24 + 2, card.width(), 30);
    const QRect ink = test::inkBounds(image, texts, 100);
    ASSERT_FALSE(ink.isEmpty());
    // Even the leftmost ink must lie right of the middle. Both texts are short, so this holds only
    // if they start at the right edge.
    EXPECT_GT(ink.left(), texts.center().x()) << "the texts start at the left";
    // Allows the card's margin of 7 and 3 pixels more, as a glyph's ink need not reach the edge of
    // its box.
    EXPECT_GE(ink.right(), card.right() - 7 - 3);
}

// The kind badge stays on the card whatever the script's line height: Arabic lines are taller
// than Latin ones.
TEST_F(AttachmentRailTest, AKindBadgeStaysInsideItsCardInEveryScript)
{
    auto rail = makeRail();
    const auto* delegate =
        dynamic_cast<const AttachmentCardDelegate*>(rail->cards()->itemDelegate());
    ASSERT_TRUE(delegate);
    // The card does not start at the origin, so a layout that ignored the card's position would
    // fall outside the content area.
    const QRect card(10, 20, AttachmentCardDelegate::width, AttachmentCardDelegate::height);
    const QRect content = card.adjusted(7, 7, -7, -7);
    for (const auto& [selection, direction] : {std::pair{AppLanguage::en, Qt::LeftToRight},
                                               std::pair{AppLanguage::ar, Qt::RightToLeft}}) {
        language.setSelection(selection);
        // The badge is laid out with the translated word, because its size may depend on the
        // script as well as on the length of the text.
        const auto lines = delegate->textLines(card, direction, language.lookup("Folder"));
        const std::string name = selection == AppLanguage::ar ? "ar" : "en";
        EXPECT_TRUE(content.contains(lines.badge)) << name;
        // The bottom of a QRect is its last row of pixels, not the one after it. Equality
        // therefore lets neighbouring lines share a single row, but no more.
        EXPECT_LE(lines.name.bottom(), lines.detail.top()) << name;
        EXPECT_LE(lines.detail.bottom(), lines.badge.top()) << name;
    }
}

} // namespace
