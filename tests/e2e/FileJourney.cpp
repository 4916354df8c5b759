// Journeys with files: the picker adds a file and a folder to a file cue; a file dragged onto
// the pill opens the file composer; files dropped on the shelf become tiles kept in
// file-shelf.json; tiles dragged out reach another application as file URLs; in Arabic the
// composer and the shelf are mirrored.
#include "ComposerSession.h"
#include "FilePickerSteps.h"
#include "ShownNodes.h"
#include "support/desktop/StandInPortal.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <array>
#include <thread>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

QString fileDragTool()
{
    return QStringLiteral(PINWELL_FILE_DRAG_TOOL);
}

// How many pixels of `now` are much lighter than in `before`, as a line drawn over black is.
int lightenedPixels(const QImage& before, const QImage& now)
{
    int count = 0;
    for (int y = 0; y < std::min(before.height(), now.height()); ++y)
        for (int x = 0; x < std::min(before.width(), now.width()); ++x)
            count += qGray(now.pixel(x, y)) - qGray(before.pixel(x, y)) > 40 ? 1 : 0;
    return count;
}

// The composer's session with a few files in the home folder.
struct FileSession : ComposerSession {
    explicit FileSession(const QString& language = QStringLiteral("C.UTF-8"))
        : ComposerSession({.prepare = [](const PinwellHome& home) { writeDocuments(home); },
                           .language = language})
    {
    }

    static void writeDocuments(const PinwellHome& home)
    {
        const QString documents = home.path() + "/Documents";
        QDir().mkpath(documents + "/Photos");
        for (const QString name : {"report.txt", "notes.txt"})
            PinwellHome::write(documents + "/" + name, "words\n");
    }
    QString document(const QString& name) const
    {
        return desktop.home().path() + "/Documents/" + name;
    }
    QString shelfFile() const { return desktop.home().dataFolder() + "/file-shelf.json"; }
    // Whether the program shows Qt's own "Add files" dialog.
    bool showsQtsPicker() const
    {
        const QList<AtspiNode> windows = application->children();
        return std::any_of(windows.begin(), windows.end(), [this](const AtspiNode& window) {
            return window.name() == tr(QStringLiteral("Add files"));
        });
    }

    // The pointer, held down, goes to `to` the way a hand does, so that both programs of the drag
    // follow each position.
    void dragTo(QPoint to, int steps = 24)
    {
        const QPoint from = desktop.input().pointer();
        for (int i = 1; i <= steps; ++i) {
            desktop.input().movePointer(from + (to - from) * i / steps, 1);
            std::this_thread::sleep_for(20ms);
        }
    }

    // A loaded machine may start a drag, or show it to the window below, after the pointer has
    // arrived: the pointer stirs at `at` until the drag has `arrived`, as a hand waits for it.
    bool stirUntil(QPoint at, const std::function<bool()>& arrived)
    {
        int stir = 0;
        return waitUntil([&] {
            desktop.input().movePointer(at + QPoint(++stir % 2 * 4, 0), 1);
            return arrived();
        });
    }

    // Opens the composer with the capture hot key and switches it to a file; says where it got
    // stuck otherwise.
    ::testing::AssertionResult openFileComposer()
    {
        if (!desktop.input().pressChord("Super+Shift+K"))
            return ::testing::AssertionFailure() << "the hot key was not pressed";
        // The composer has settled once its note field has the keyboard: focused, and in the
        // window the window manager has made active (until then keys go to the window behind).
        const bool settled = waitUntil([&] {
            for (const AtspiNode& field : application->findAll("text", noteField()))
                if (hasKeyboard(field))
                    return true;
            return false;
        });
        if (!settled)
            return ::testing::AssertionFailure()
                   << "no note field with the keyboard: "
                   << application->findAll("text", noteField()).size() << " note fields";
        // The type buttons toggle; a keyboard user focuses "File" and presses Space.
        const auto file = application->find("check box", tr("File"));
        if (!file || !file->grabFocus() || !desktop.input().pressChord("space"))
            return ::testing::AssertionFailure() << "the File button took no focus";
        if (!application->waitFor("push button", tr("Add files")))
            return ::testing::AssertionFailure()
                   << "Space did not switch to a file; File "
                   << (file->has(AtspiState::focused) ? "has" : "lacks") << " the focus and is "
                   << (file->has(AtspiState::checked) ? "checked" : "not checked");
        return ::testing::AssertionSuccess();
    }
};

// The first and last columns of `image` that hold ink much darker than its ground (its most
// frequent grey), such as the words on a button, enabled or greyed.
std::optional<std::pair<int, int>> darkColumns(const QImage& image)
{
    std::array<int, 256> greys{};
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ++greys[qGray(image.pixel(x, y))];
    const int ground = int(std::max_element(greys.begin(), greys.end()) - greys.begin());
    std::optional<std::pair<int, int>> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < ground - 50) {
                columns = {columns ? columns->first : x, x};
                break;
            }
    return columns;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(FileJourney, thePickerAddsAFileAndAFolderToAFileCue)
{
    FileSession s;
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openFileComposer()) << s.log();
    const QRect around(s.pill().center().x() - 420, 0, 840, 300);
    keepScreenshot(s.stillAround(around), "composer-file.png");

    const auto add = s.application->waitFor("push button", "Add files");
    ASSERT_TRUE(add && add->press());
    ASSERT_TRUE(attachInPicker(*s.application, "\"" + s.document("report.txt") + "\" \"" +
                                                   s.document("Photos") + "\""))
        << "the file picker did not take the two\n"
        << s.log();

    ASSERT_TRUE(s.application->waitFor("list item", "report.txt"))
        << "the file's card did not appear\n"
        << s.log();
    ASSERT_TRUE(s.application->waitFor("list item", "Photos"));
    keepScreenshot(s.stillAround(around), "composer-file-cards.png");

    const auto leave = s.application->waitFor("push button", "Leave it here");
    ASSERT_TRUE(leave && leave->press());
    EXPECT_TRUE(waitUntil([&] {
        const QByteArray cues = readAll(s.desktop.home().cueFile());
        return cues.contains(s.document("report.txt").toUtf8()) &&
               cues.contains(s.document("Photos").toUtf8());
    })) << "the file cue was not saved\n"
        << s.log();
}

// A file chosen with the leave button's picker leaves the keyboard in the file's message field,
// as every other choice leaves it where the next words go: the words typed are the message (a
// space presses no button), and Escape closes the composer.
TEST(FileJourney, afterChoosingAFileTheKeysWriteItsMessage)
{
    FileSession s;
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openFileComposer()) << s.log();
    // A keyboard user focuses the button and presses Space.
    const auto choose = s.application->waitFor("push button", "Choose file");
    ASSERT_TRUE(choose && choose->grabFocus()) << "no Choose file button\n" << s.log();
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*choose); }));
    ASSERT_TRUE(s.desktop.input().pressChord("space"));
    ASSERT_TRUE(attachInPicker(*s.application, s.document("report.txt"))) << s.log();
    ASSERT_TRUE(s.application->waitFor("list item", "report.txt"))
        << "the file's card did not appear\n"
        << s.log();
    // The person looks back at the pill and types once the picker has gone.
    ASSERT_TRUE(waitUntil([&] {
        return !s.showsQtsPicker() && s.desktop.isActiveApplication(s.pinwell->pid());
    })) << "the pill did not get the keyboard back";

    const auto message = s.application->waitFor("text", "Message for this file");
    ASSERT_TRUE(message);
    const QString words = QStringLiteral("see the totals on page three");
    ASSERT_TRUE(s.desktop.input().type(words));
    EXPECT_TRUE(waitUntil([&] { return message->text() == words; }))
        << "the message field holds \"" << message->text() << "\"";
    EXPECT_FALSE(readAll(s.desktop.home().cueFile()).contains(s.document("report.txt").toUtf8()))
        << "a key saved the cue";
    s.screenshot("composer-file-message-typed.png", 300);

    ASSERT_TRUE(s.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] {
        const auto field = s.application->find("text", "Message for this file");
        return !field || !field->has(AtspiState::showing);
    })) << "Escape left the composer open";
    EXPECT_FALSE(readAll(s.desktop.home().cueFile()).contains(s.document("report.txt").toUtf8()))
        << "the cue was saved";
}

// On a desktop whose portal offers a file chooser, the composer's picker is that chooser: it is
// asked for several files with "Attach", for the pill's window, and what the person chooses
// becomes the cue's file; Qt's own dialog never opens.
TEST(FileJourney, onADesktopWithAPortalThePickerIsTheDesktopsChooser)
{
    FileSession s;
    ASSERT_TRUE(s.started) << s.log();
    test::StandInPortal portal(4, s.desktop.busAddress());
    portal.answer = {{0u, {QUrl::fromLocalFile(s.document("report.txt")).toString()}}};
    ASSERT_TRUE(portal.arrive());
    ASSERT_TRUE(s.openFileComposer()) << s.log();
    const auto choose = s.application->waitFor("push button", "Choose file");
    ASSERT_TRUE(choose && choose->press()) << s.log();
    ASSERT_TRUE(s.application->waitFor("list item", "report.txt"))
        << "the chosen file's card did not appear; the portal was asked " << portal.asked.size()
        << " times\n"
        << s.log();
    ASSERT_EQ(portal.asked.size(), 1);
    const auto& asked = portal.asked.first();
    EXPECT_EQ(asked.title, QString("Add files"));
    EXPECT_EQ(asked.options.value("accept_label").toString(), QString("Attach"));
    EXPECT_TRUE(asked.options.value("multiple").toBool());
    EXPECT_FALSE(asked.options.value("directory").toBool());
    // It belongs to the pill's window, so the desktop shows it over the pill, modal to it.
    EXPECT_TRUE(asked.parentWindow.startsWith("x11:")) << asked.parentWindow.toStdString();
    EXPECT_TRUE(asked.options.value("modal").toBool());
    EXPECT_FALSE(s.showsQtsPicker()) << "Qt's own dialog opened";
}

// A screen reader reaches a file's card as a list item holding its remove button, named for the
// file; pressing it takes the file out of the draft.
TEST(FileJourney, aCardsRemoveButtonIsReadAndPressedByAScreenReader)
{
    FileSession s;
    ASSERT_TRUE(s.started) << s.log();
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(30, 120, 160));
    ASSERT_TRUE(photo.save(s.document("photo.png")));
    ASSERT_TRUE(s.openFileComposer()) << s.log();
    const auto add = s.application->waitFor("push button", "Add files");
    ASSERT_TRUE(add && add->press());
    ASSERT_TRUE(attachInPicker(*s.application, s.document("photo.png"))) << s.log();

    const auto shelfTile = s.application->find("push button", "File shelf");
    ASSERT_TRUE(shelfTile);
    EXPECT_EQ(shelfTile->description(), "0, Open file shelf") << "the empty shelf's count is said";

    const auto card = s.application->waitFor("list item", "photo.png");
    ASSERT_TRUE(card) << "the file's card did not appear\n" << s.log();
    EXPECT_FALSE(card->actions().contains("Toggle")) << "the card is a stock list cell";
    const auto remove = card->waitFor("push button", "Remove photo.png");
    ASSERT_TRUE(remove) << "the card holds " << card->children().size() << " elements";
    EXPECT_TRUE(card->screenExtents()->contains(*remove->screenExtents()))
        << "the button is not on its card";
    keepScreenshot(s.stillAround(QRect(s.pill().center().x() - 420, 0, 840, 300)),
                   "composer-file-photo.png");

    ASSERT_TRUE(remove->press());
    EXPECT_TRUE(waitUntil([&] { return !s.application->find("list item", "photo.png"); }))
        << "the card stayed after its remove button was pressed";
}

TEST(FileJourney, filesDroppedOnTheShelfBecomeTilesAndTilesGoOutAsFileUrls)
{
    FileSession s;
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openFileComposer()) << s.log();

    // Dropped on the shelf, two files become tiles and are kept.
    const auto shelfTile = s.application->waitFor("push button", "File shelf");
    ASSERT_TRUE(shelfTile && shelfTile->press());
    ASSERT_TRUE(s.application->waitFor("push button", "Back to cue"));
    // Empty, the shelf reads as its invitation alone: its grid is not announced.
    const auto invitation = waitShowing(
        *s.application, "label",
        "Drop files or folders from the file manager here. Drag them out when you need them.");
    ASSERT_TRUE(invitation);
    EXPECT_FALSE(waitShowing(*s.application, "list", "File shelf", 0ms))
        << "the empty grid is announced";
    ServiceProcess& two = s.desktop.launch(
        "drag-two", fileDragTool(), {"source", s.document("report.txt"), s.document("notes.txt")});
    ASSERT_TRUE(waitUntil([&] { return !windowsOf(s.desktop.x(), two.pid()).isEmpty(); }));
    const QRect twoWindow = windowsOf(s.desktop.x(), two.pid()).first();
    const auto shelfArea = invitation->screenExtents();
    ASSERT_TRUE(shelfArea);
    const QRect composer(s.pill().center().x() - 420, 0, 840, 360);
    const QImage resting = s.stillAround(composer);
    s.desktop.input().movePointer(twoWindow.center());
    s.desktop.input().press(MouseButton::left);
    s.dragTo(twoWindow.center() + QPoint(30, 0), 6);
    s.dragTo(shelfArea->center());
    // Files over the shelf: it draws a line around itself.
    EXPECT_TRUE(s.stirUntil(shelfArea->center(), [&] {
        return lightenedPixels(resting, s.desktop.capture(composer)) > 100;
    })) << "the drag never reached the shelf";
    s.desktop.input().release(MouseButton::left);
    ASSERT_TRUE(waitUntil([&] {
        const QByteArray shelf = readAll(s.shelfFile());
        return shelf.contains("report.txt") && shelf.contains("notes.txt");
    })) << "file-shelf.json does not hold the two files\n"
        << s.log();
    ASSERT_TRUE(s.application->waitFor("list item", "notes.txt"));
    EXPECT_TRUE(waitShowing(*s.application, "list", "File shelf")) << "the grid is not announced";
    keepScreenshot(s.stillAround(QRect(s.pill().center().x() - 420, 0, 840, 360)),
                   "composer-file-shelf.png");

    // Both tiles dragged out arrive in another application as two file URLs.
    const QString received = s.desktop.home().path() + "/received.txt";
    ServiceProcess& target = s.desktop.launch("drop-target", fileDragTool(), {"target", received});
    ASSERT_TRUE(waitUntil([&] { return !windowsOf(s.desktop.x(), target.pid()).isEmpty(); }));
    const QRect targetWindow = windowsOf(s.desktop.x(), target.pid()).first();
    const auto selectAll = s.application->waitFor("push button", "Select all");
    ASSERT_TRUE(selectAll && selectAll->press());
    ASSERT_TRUE(s.application->waitFor("label", "2 / 2")) << "the count shows both selected";
    const auto tile = s.extentsOf("list item", "report.txt");
    ASSERT_TRUE(tile);
    s.desktop.input().movePointer(tile->center());
    s.desktop.input().press(MouseButton::left);
    s.dragTo(tile->center() + QPoint(20, 20), 6);
    s.dragTo(targetWindow.center());
    EXPECT_TRUE(s.stirUntil(targetWindow.center(), [&] {
        return QFile::exists(received + ".entered");
    })) << "the drag never reached the drop window";
    s.desktop.input().release(MouseButton::left);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(received); }))
        << "nothing arrived at the drop window\n"
        << s.log();
    const QStringList urls = QString::fromUtf8(readAll(received)).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(urls, (QStringList{QUrl::fromLocalFile(s.document("report.txt")).toString(),
                                 QUrl::fromLocalFile(s.document("notes.txt")).toString()}));
    EXPECT_TRUE(readAll(s.shelfFile()).contains("notes.txt")) << "dragging out keeps the tiles";
}

// A file carried from the file manager to the pill opens the composer as a file cue on the way,
// and dropped into it, it becomes the cue's file.
TEST(FileJourney, aFileDraggedOntoThePillOpensTheFileComposerWithIt)
{
    FileSession s;
    ASSERT_TRUE(s.started) << s.log();
    ServiceProcess& source =
        s.desktop.launch("drag-one", fileDragTool(), {"source", s.document("report.txt")});
    ASSERT_TRUE(waitUntil([&] { return !windowsOf(s.desktop.x(), source.pid()).isEmpty(); }));
    const QRect from = windowsOf(s.desktop.x(), source.pid()).first();
    const QRect pill = s.pill();
    s.desktop.input().movePointer(from.center());
    s.desktop.input().press(MouseButton::left);
    s.dragTo(from.center() + QPoint(30, 0), 6);
    // Near the pill: the window is as tall as the opened pill, its visible part stays at the top.
    s.dragTo(QPoint(pill.center().x(), 60));
    const auto addFiles = s.application->waitFor("push button", "Add files");
    EXPECT_TRUE(addFiles) << "carrying a file to the pill did not open the file composer\n"
                          << s.log();
    const auto rail = addFiles ? ComposerSession::settledExtents(*addFiles) : std::nullopt;
    s.dragTo(rail ? rail->center() : QPoint(pill.center().x(), 120), 12);
    s.desktop.input().release(MouseButton::left);
    ASSERT_TRUE(rail);
    ASSERT_TRUE(s.application->waitFor("list item", "report.txt"))
        << "the dropped file's card did not appear\n"
        << s.log();
    s.screenshot("composer-file-dropped.png", 300);

    const auto leave = s.application->waitFor("push button", "Leave it here");
    ASSERT_TRUE(leave && leave->press());
    EXPECT_TRUE(waitUntil([&] {
        return readAll(s.desktop.home().cueFile()).contains(s.document("report.txt").toUtf8());
    })) << "the file cue was not saved\n"
        << s.log();
}

// Journey 9: in Arabic the composer and the shelf read right to left.
TEST(FileJourney, inArabicTheComposerAndTheShelfAreMirrored)
{
    FileSession s(QStringLiteral("ar_EG.UTF-8"));
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openFileComposer()) << s.log();
    const QRect around(s.pill().center().x() - 420, 0, 840, 360);
    const auto add = s.extentsOf("push button", s.tr("Add files"));
    ASSERT_TRUE(add);
    keepScreenshot(s.stillAround(around), "composer-file-ar.png");

    const auto shelfTile = s.application->waitFor("push button", s.tr("File shelf"));
    ASSERT_TRUE(shelfTile);
    const auto shelfTileArea = shelfTile->screenExtents();
    ASSERT_TRUE(shelfTileArea);
    EXPECT_LT(shelfTileArea->center().x(), add->center().x())
        << "the rail starts at the right in Arabic";
    // The empty shelf's count is still said, in Arabic digits, before the tile's hint, joined
    // with the Arabic comma.
    EXPECT_EQ(shelfTile->description(), QStringLiteral("٠، ") + s.tr("Open file shelf"))
        << shelfTile->description().toStdString();
    const auto addTile = s.application->find("push button", s.tr("Add files"));
    ASSERT_TRUE(addTile);
    EXPECT_EQ(addTile->description(), s.tr("Choose file")) << "the tile without a count says one";
    ASSERT_TRUE(shelfTile->press());
    const auto back = s.extentsOf("push button", s.tr("Back to cue"));
    const auto close = s.extentsOf("push button", s.tr("Close"));
    ASSERT_TRUE(back && close);
    EXPECT_GT(back->center().x(), close->center().x()) << "the back arrow is at the right";
    keepScreenshot(s.stillAround(around), "composer-shelf-ar.png");
}

// In Arabic a file's card in the composer's rail reads from the right: its name and size start
// at the card's right edge, under its picture.
TEST(FileJourney, inArabicAFilesCardReadsFromTheRight)
{
    FileSession s(QStringLiteral("ar_EG.UTF-8"));
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openFileComposer()) << s.log();
    const auto add = s.application->waitFor("push button", s.tr("Add files"));
    ASSERT_TRUE(add && add->press());
    ASSERT_TRUE(attachInPicker(*s.application, "\"" + s.document("report.txt") + "\"",
                               s.tr("Add files"), s.tr("Attach")))
        << "the file picker did not take the file\n"
        << s.log();
    const auto card = s.application->waitFor("list item", "report.txt");
    ASSERT_TRUE(card) << "the file's card did not appear\n" << s.log();
    const auto cardArea = s.settledExtents(*card);
    ASSERT_TRUE(cardArea);
    // The name and the size, in the lines under the picture and its remove button.
    const QRect texts = cardArea->adjusted(4, 7 + 24 + 2, -4, 0);
    const QImage shot = s.stillAround(texts);
    int left = -1;
    int right = -1;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (qGray(shot.pixel(x, y)) > 110) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
    ASSERT_GE(left, 0) << "the card shows no text";
    EXPECT_LT(3 * (shot.width() - 1 - right), left) << "the card's texts do not start at the right";
    keepScreenshot(s.stillAround(QRect(s.pill().center().x() - 420, 0, 840, 360)),
                   "composer-file-cards-ar.png");
}

namespace {

// The brightest point of a button's top edge, clear of its glyph, where its focus ring runs.
int topEdgeBrightness(const QImage& button)
{
    int brightest = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = button.width() / 2 - 3; x <= button.width() / 2 + 3; ++x)
            brightest = std::max(brightest, qGreen(button.pixel(x, y)));
    return brightest;
}

} // namespace

// The shelf opened with the pointer: the "File shelf" tile that had focus goes away, and the
// back button that focus moves on to wears no keyboard focus ring.
TEST(FileJourney, theShelfOpenedWithThePointerShowsNoFocusRing)
{
    FileSession s;
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openComposer()) << s.log();
    const auto file = s.application->find("check box", "File");
    ASSERT_TRUE(file);
    const auto fileArea = s.settledExtents(*file);
    ASSERT_TRUE(fileArea);
    s.desktop.input().click(fileArea->center());
    const auto shelfTile = s.application->waitFor("push button", "File shelf");
    ASSERT_TRUE(shelfTile) << "the click did not switch to a file\n" << s.log();
    const auto shelfTileArea = s.settledExtents(*shelfTile);
    ASSERT_TRUE(shelfTileArea);
    s.desktop.input().click(shelfTileArea->center());

    const auto back = s.application->waitFor("push button", "Back to cue");
    ASSERT_TRUE(back) << "the shelf did not open\n" << s.log();
    const auto backArea = s.settledExtents(*back);
    ASSERT_TRUE(backArea);
    const QImage still = s.stillAround(*backArea);
    keepScreenshot([&] { return s.stillAround(QRect(s.pill().center().x() - 420, 0, 840, 300)); },
                   "composer-shelf-pointer.png");
    EXPECT_LT(topEdgeBrightness(still), 70) << "the back button shows a focus ring";

    // Walked to with the keyboard, it rings.
    ASSERT_TRUE(s.desktop.input().pressChord("Tab"));
    ASSERT_TRUE(s.desktop.input().pressChord("Shift+Tab"));
    EXPECT_TRUE(waitUntil([&] {
        return topEdgeBrightness(s.desktop.capture().copy(*backArea)) >= 100;
    })) << "Shift+Tab back to the button shows no ring";
}

// In Arabic the picker (Qt's own here: the harness's desktop has no chooser of its own) shows
// the words of its buttons whole, clear of their edges, and the folder it shows keeps its
// left-to-right order, its path starting at the left.
TEST(FileJourney, inArabicThePickersButtonsReadWholeAndItsFolderLeftToRight)
{
    FileSession s(QStringLiteral("ar_EG.UTF-8"));
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.openFileComposer()) << s.log();
    const auto add = s.application->waitFor("push button", s.tr("Add files"));
    ASSERT_TRUE(add && add->press());
    const auto picker = s.application->waitForWindow(s.tr("Add files"));
    const auto area = picker ? s.settledExtents(*picker) : std::nullopt;
    ASSERT_TRUE(area) << "no picker\n" << s.log();
    keepScreenshot(s.stillAround(*area), "file-picker-ar.png");

    // The buttons with words (the tool buttons show pictures alone).
    int buttons = 0;
    for (const AtspiNode& button : picker->findAll("push button")) {
        const QRect where = button.screenExtents().value_or(QRect());
        if (where.width() < 40)
            continue;
        ++buttons;
        const auto ink = darkColumns(s.desktop.capture(where.adjusted(2, 2, -2, -2)));
        ASSERT_TRUE(ink) << button.name().toStdString() << " shows no words";
        EXPECT_GE(ink->first, 3) << button.name().toStdString() << " is cut at its left";
        EXPECT_LE(ink->second, where.width() - 8)
            << button.name().toStdString() << " is cut at its right";
    }
    EXPECT_GE(buttons, 2) << "no Attach and Cancel";

    std::optional<QRect> folder;
    for (const AtspiNode& combo : picker->findAll("combo box"))
        if (combo.name().startsWith('/'))
            folder = combo.screenExtents();
    ASSERT_TRUE(folder) << "no folder shown";
    // Between the path and the arrow at the right end there is nothing: the path starts at the
    // left, where a left-to-right path begins.
    const QImage shown = s.desktop.capture(*folder);
    const auto beyondThePath = darkColumns(
        shown.copy(shown.width() * 3 / 4, 4, shown.width() / 4 - 30, shown.height() - 8));
    EXPECT_FALSE(beyondThePath) << "the path stands at the right";
}
