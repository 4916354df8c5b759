// A note left in front of a file manager belongs to the folder its window shows: it stays asleep
// in another folder and wakes when the person comes back. One desktop for each file manager the
// project installs, opened on a folder and moved with its own keys (Alt+Up to the parent folder,
// Alt+Left back), as a person does.
#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "ShownNodes.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QDir>
#include <QUrl>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QString folderNoteField = QStringLiteral("What should be here when you come back?");
const QString peekName = QStringLiteral("Pinwell is ready");
const QPoint folderFarBelow(960, 800);
// Long enough for a peek that was going to come to have come.
constexpr auto quietSpan = 3s;

struct FileManager {
    const char* name;
    QByteArray windowClass;
    // The command that opens the file manager on a folder (appended).
    QStringList command;
    // The keys that show the folder in a view that tells its selection (Thunar's list view; the
    // icon views of the others do).
    QString selectionView;
    // In PCManFM a click on one of several files chosen keeps them all chosen: a click on an
    // empty spot of its view lets them go first, as a person does there.
    bool clearBeforeChoosing = false;
};

void PrintTo(const FileManager& manager, std::ostream* out)
{
    *out << manager.name;
}

// The top-level client window of class `windowClass`, searched below frames of a window manager.
std::optional<xcb_window_t> folderClientOfClass(const XConnection& x, const QByteArray& windowClass)
{
    std::function<std::optional<xcb_window_t>(xcb_window_t, int)> visit =
        [&](xcb_window_t window, int depth) -> std::optional<xcb_window_t> {
        for (xcb_window_t child : x.children(window)) {
            if (x.isViewable(child) && x.windowClass(child) == windowClass &&
                x.rootGeometry(child).value_or(QRect()).width() > 100)
                return child;
            if (depth < 2)
                if (auto found = visit(child, depth + 1))
                    return found;
        }
        return std::nullopt;
    };
    return visit(x.root(), 0);
}

class FileManagerFolderJourney : public ::testing::TestWithParam<FileManager> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.start({.windowManager = WindowManager::openbox}));
        writeFinishedOnboarding(desktop.home());
        taxes = desktop.home().path() + "/Projects/Taxes";
        projects = desktop.home().path() + "/Projects";
        ASSERT_TRUE(QDir().mkpath(taxes));
        ASSERT_TRUE(QDir().mkpath(projects + "/Beta"));
        pinwell = &desktop.launchPinwell();
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        ASSERT_TRUE(application) << log();
        ASSERT_TRUE(
            waitUntil([&] { return pillsOf(desktop.x(), pinwell->pid()).size() == 1; }, 15s))
            << log();
        pill = pillsOf(desktop.x(), pinwell->pid()).value(0);
    }

    // Starts the file manager on `folder` and waits for its window there, in front.
    ::testing::AssertionResult open(const QStringList& command, const QByteArray& windowClass,
                                    const QString& folder)
    {
        fileManager = &desktop.launch(QStringLiteral("file-manager"), command.first(),
                                      command.mid(1) << folder);
        window = waitFor<xcb_window_t>(
            [&] { return folderClientOfClass(desktop.x(), windowClass); }, 30s);
        if (!window)
            return ::testing::AssertionFailure() << "no window\n" << fileManager->logTail();
        if (!showsFolder(QFileInfo(folder).fileName()))
            return ::testing::AssertionFailure() << "the window is titled " << title();
        return ::testing::AssertionSuccess();
    }

    QString title() { return desktop.x().title(*window); }
    // Whether the window's title names the folder `name` (as the file managers title windows).
    bool showsFolder(const QString& name)
    {
        return waitUntil([&] { return title() == name || title().startsWith(name + " "); }, 30s);
    }

    // The window has the keyboard, as after a click on it; the pointer rests on it.
    void bringToFront()
    {
        if (const auto area = desktop.x().rootGeometry(*window))
            desktop.input().movePointer(area->center());
        desktop.giveKeyboard(*window);
        waitUntil([&] { return desktop.activeWindow() == *window; });
    }

    // Presses `chord` in the file manager and waits for its window to show folder `name`.
    ::testing::AssertionResult goTo(const QString& chord, const QString& name)
    {
        bringToFront();
        desktop.input().pressChord(chord);
        if (!showsFolder(name))
            return ::testing::AssertionFailure()
                   << chord << " left the window titled " << title() << "\n"
                   << fileManager->logTail();
        return ::testing::AssertionSuccess();
    }

    // The composer's place once the pill opens on folder `name` ("Current place, <file manager>
    // › <folder>"): the program reads the folder at its own pace, and until it has, the composer
    // opens for the application; the person, seeing that, moves away and points again.
    std::optional<AtspiNode> pointUntilComposerIsAt(const QString& name)
    {
        return pointUntilComposerIsAt(QStringList{name});
    }
    // The same, for a place named in any of these ways (a folder, or the folder and the item
    // chosen there: "Projects \u203A Taxes").
    std::optional<AtspiNode> pointUntilComposerIsAt(const QStringList& names)
    {
        std::optional<AtspiNode> found;
        waitUntil(
            [&] {
                desktop.input().movePointer(QPoint(pill.center().x(), 12));
                waitShowing(*application, "text", folderNoteField, 3s);
                waitUntil(
                    [&] {
                        for (const AtspiNode& node : application->findAll("filler")) {
                            if (!node.name().startsWith("Current place, "))
                                continue;
                            seenPlace = node.name();
                            const bool named =
                                std::any_of(names.cbegin(), names.cend(), [&](const QString& name) {
                                    return seenPlace.endsWith(QStringLiteral(" \u203A ") + name);
                                });
                            if (named && node.has(AtspiState::showing))
                                found = node;
                        }
                        return found.has_value();
                    },
                    2s);
                if (found)
                    return true;
                closeComposer();
                return false;
            },
            45s);
        return found;
    }

    // Where the file manager shows the item `name` now, among its elements of `roles`; none when
    // it shows none there with a place on screen.
    std::optional<QPoint> shownAt(const QString& name, const QStringList& roles)
    {
        const auto manager = desktop.accessibility().application(fileManager->pid());
        if (!manager)
            return std::nullopt;
        for (const QString& role : roles) {
            for (const AtspiNode& node : manager->findAll(role)) {
                if (!(node.name() == name || node.text() == name) || !node.has(AtspiState::showing))
                    continue;
                const auto extents = node.screenExtents();
                if (extents && !extents->isEmpty())
                    return extents->center();
            }
        }
        return std::nullopt;
    }

    // Where the file manager shows the item `name`: an icon of its icon view, or the cell of its
    // list view that shows the name.
    std::optional<QPoint> itemOnScreen(const QString& name)
    {
        return waitFor<QPoint>([&] { return shownAt(name, {"icon", "table cell"}); }, 20s);
    }

    // Shows the folder in the view that tells the selection, its item `name` in a row of it: a
    // file manager still starting lets the keys pass, and the person presses them again.
    ::testing::AssertionResult showSelectionView(const QString& chord, const QString& name)
    {
        const bool shown = waitUntil(
            [&] {
                bringToFront();
                desktop.input().pressChord(chord);
                return waitUntil([&] { return shownAt(name, {"table cell"}).has_value(); }, 5s);
            },
            45s);
        if (!shown)
            return ::testing::AssertionFailure()
                   << chord << " never showed " << name << " in a row";
        return ::testing::AssertionSuccess();
    }

    // A spot near the lower right corner of the icon view, where no icon is.
    std::optional<QPoint> emptySpotOfView()
    {
        std::optional<QPoint> spot;
        waitUntil([&] {
            const auto manager = desktop.accessibility().application(fileManager->pid());
            const auto view = manager ? manager->find("layered pane") : std::nullopt;
            const auto extents = view ? view->screenExtents() : std::nullopt;
            if (extents && extents->width() > 40 && extents->height() > 40)
                spot = extents->bottomRight() - QPoint(20, 20);
            return spot.has_value();
        });
        return spot;
    }

    // Whether the file manager's status bar names `name`, as each does for the one item chosen.
    bool statusNames(const QString& name)
    {
        return waitUntil([&] {
            const auto manager = desktop.accessibility().application(fileManager->pid());
            const auto bar = manager ? manager->find("statusbar") : std::nullopt;
            return bar && bar->name().contains(name);
        });
    }

    // Chooses the item `name` alone with a click on it, and waits until the file manager says so.
    ::testing::AssertionResult choose(const QString& name)
    {
        if (GetParam().clearBeforeChoosing) {
            const auto spot = emptySpotOfView();
            if (!spot)
                return ::testing::AssertionFailure() << "the file manager shows no icon view";
            desktop.input().movePointer(*spot);
            desktop.input().click(*spot);
        }
        const auto at = itemOnScreen(name);
        if (!at)
            return ::testing::AssertionFailure() << "the file manager does not show " << name;
        desktop.input().movePointer(*at);
        desktop.input().click(*at);
        if (!statusNames(name))
            return ::testing::AssertionFailure() << "the file manager did not choose " << name;
        return ::testing::AssertionSuccess();
    }

    // Types `text` into the open composer, keeps a capture of it named `capture`, and leaves the
    // note: the cue stored, once it is.
    std::optional<QJsonObject> leaveNote(const QString& text, const QString& capture)
    {
        const auto field = application->waitFor("text", folderNoteField);
        if (!field || !desktop.input().type(text) ||
            !waitUntil([&] { return field->text() == text; }))
            return std::nullopt;
        keepScreenshot([&] { return desktop.capture(QRect(pill.center().x() - 420, 0, 840, 260)); },
                       capture);
        desktop.input().pressChord("Return");
        std::optional<QJsonObject> cue;
        waitUntil([&] { return (cue = storedCueHolding(desktop.home(), text)).has_value(); });
        return cue;
    }

    bool closeComposer()
    {
        desktop.input().movePointer(folderFarBelow);
        return waitUntil([&] { return !waitShowing(*application, "text", folderNoteField, 0ms); });
    }

    std::optional<AtspiNode> peek(std::chrono::milliseconds deadline = defaultWait)
    {
        return waitShowing(*application, {}, peekName, deadline);
    }

    std::string log() { return pinwell ? pinwell->logTail().toStdString() : std::string(); }

    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    ServiceProcess* fileManager = nullptr;
    std::optional<AtspiNode> application;
    std::optional<xcb_window_t> window;
    QRect pill;
    QString taxes;
    QString projects;
    QString seenPlace; // what the composer named when it did not name the place awaited
};

TEST_P(FileManagerFolderJourney, aNoteLeftInAFolderWakesThereAlone)
{
    const FileManager& manager = GetParam();
    ASSERT_TRUE(open(manager.command, manager.windowClass, taxes));
    bringToFront();

    // The composer names the folder, and the note is kept at it.
    ASSERT_TRUE(pointUntilComposerIsAt("Taxes"))
        << "the composer never named the folder, only " << seenPlace << "\n"
        << log();
    const auto cue = leaveNote("Receipts for the accountant",
                               QStringLiteral("file-manager-folder-%1.png")
                                   .arg(QString::fromLatin1(manager.name).toLower()));
    ASSERT_TRUE(cue) << log();
    const QJsonObject folder = cue->value("context").toObject().value("finderFolder").toObject();
    EXPECT_EQ(QUrl(folder.value("normalizedURL").toString()).toLocalFile(), taxes + "/")
        << "the note was not left at the folder\n"
        << QJsonDocument(*cue).toJson().toStdString();
    ASSERT_TRUE(closeComposer());

    // In the parent folder it stays asleep, though the program has read that folder (where
    // Caja and Nemo choose the folder just left, the place is that folder chosen there).
    ASSERT_TRUE(goTo("Alt+Up", "Projects"));
    EXPECT_FALSE(peek(quietSpan)) << "the note woke in another folder";
    ASSERT_TRUE(pointUntilComposerIsAt(QStringList{"Projects", "Projects \u203A Taxes"}))
        << "the program never read the parent, the composer named " << seenPlace << "\n"
        << log();
    ASSERT_TRUE(closeComposer());

    // Back in the folder, it wakes.
    ASSERT_TRUE(goTo("Alt+Left", "Taxes"));
    EXPECT_TRUE(peek()) << "no peek back in the folder\n" << log();
}

// A note left with one file chosen in the folder belongs to that file: it stays asleep while the
// person works on the whole folder (Ctrl+A) and wakes when they choose the file again.
TEST_P(FileManagerFolderJourney, aNoteLeftOnAChosenFileWakesWhenItIsChosenAgain)
{
    const FileManager& manager = GetParam();
    for (const QString& name : {QStringLiteral("receipt.pdf"), QStringLiteral("invoice.pdf")}) {
        QFile file(taxes + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(open(manager.command, manager.windowClass, taxes));
    bringToFront();
    if (!manager.selectionView.isEmpty()) {
        ASSERT_TRUE(showSelectionView(manager.selectionView, "receipt.pdf"));
    }

    // The composer names the file, and the note is kept at it.
    ASSERT_TRUE(choose("receipt.pdf"));
    ASSERT_TRUE(pointUntilComposerIsAt("receipt.pdf"))
        << "the composer never named the chosen file, only " << seenPlace << "\n"
        << log();
    EXPECT_TRUE(seenPlace.endsWith(QStringLiteral(" \u203A Taxes \u203A receipt.pdf")))
        << seenPlace.toStdString();
    const auto cue =
        leaveNote("Send the receipt", QStringLiteral("file-manager-selection-%1.png")
                                          .arg(QString::fromLatin1(manager.name).toLower()));
    ASSERT_TRUE(cue) << log();
    const QJsonObject place = cue->value("context").toObject();
    EXPECT_EQ(QUrl(place.value("finderSelectedItem").toObject().value("normalizedURL").toString())
                  .toLocalFile(),
              taxes + "/receipt.pdf")
        << "the note was not left at the file\n"
        << QJsonDocument(*cue).toJson().toStdString();
    EXPECT_EQ(place.value("finderSelectionState").toString(), "single");
    ASSERT_TRUE(closeComposer());

    // Every file of the folder chosen: the note stays asleep, and the composer names the folder.
    bringToFront();
    desktop.input().pressChord("Ctrl+A");
    EXPECT_FALSE(peek(quietSpan)) << "the note woke with every file chosen";
    ASSERT_TRUE(pointUntilComposerIsAt("Taxes"))
        << "with every file chosen the composer named " << seenPlace << "\n"
        << log();
    ASSERT_TRUE(closeComposer());

    // Another file alone: still asleep. The file added to it with a Ctrl+click: two files chosen,
    // still asleep, and the composer names the folder. The file alone again: it wakes.
    ASSERT_TRUE(choose("invoice.pdf"));
    EXPECT_FALSE(peek(quietSpan)) << "the note woke at another file";
    const auto receipt = itemOnScreen("receipt.pdf");
    ASSERT_TRUE(receipt);
    ASSERT_TRUE(desktop.input().click(*receipt, "Ctrl"));
    EXPECT_FALSE(peek(quietSpan)) << "the note woke with two files chosen";
    ASSERT_TRUE(pointUntilComposerIsAt("Taxes"))
        << "with two files chosen the composer named " << seenPlace << "\n"
        << log();
    ASSERT_TRUE(closeComposer());
    bringToFront();
    ASSERT_TRUE(choose("receipt.pdf"));
    EXPECT_TRUE(peek()) << "no peek when the file was chosen again\n" << log();
}

INSTANTIATE_TEST_SUITE_P(
    Debian, FileManagerFolderJourney,
    ::testing::Values(
        FileManager{"Thunar", "Thunar", {"thunar"}, "Ctrl+2"},
        // PCManFM (GTK 2) answers on the accessibility bus only with the bridge
        // module, which desktops that use accessibility load for every GTK 2 program.
        FileManager{
            "PCManFM", "Pcmanfm", {"env", "GTK_MODULES=gail:atk-bridge", "pcmanfm"}, {}, true},
        FileManager{"Caja", "Caja", {"caja", "--no-desktop"}},
        // Nemo's icons tell nobody where they are on screen; its list view's rows do.
        FileManager{"Nemo", "Nemo", {"nemo"}, "Ctrl+2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Thunar's icon view shows its items to nobody over accessibility, so which file is chosen there
// cannot be told: a note is left at the folder, as the composer says.
TEST_F(FileManagerFolderJourney, inThunarsIconViewANoteIsLeftAtTheFolder)
{
    QFile file(taxes + "/receipt.pdf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(open({"thunar"}, "Thunar", taxes));
    bringToFront();
    ASSERT_TRUE(desktop.input().type("receipt"));
    desktop.input().pressChord("Escape");
    // Thunar chooses the file typed, and says so in its status bar.
    const auto thunar = desktop.accessibility().waitForApplication(fileManager->pid());
    ASSERT_TRUE(thunar);
    EXPECT_TRUE(waitUntil([&] {
        const auto bar = thunar->find("statusbar");
        return bar && bar->name().startsWith("\"receipt.pdf\"");
    })) << "Thunar did not choose the file";
    ASSERT_TRUE(pointUntilComposerIsAt("Taxes")) << "the composer named " << seenPlace << "\n"
                                                 << log();
    EXPECT_FALSE(seenPlace.contains("receipt.pdf")) << seenPlace.toStdString();
}

// Without the bridge module, PCManFM tells nobody which folder it shows (its title is the
// folder's name alone): the composer says it cannot tell the folder instead of offering the
// file manager as if it were one.
TEST_F(FileManagerFolderJourney, aFileManagerThatCannotTellItsFolderSaysSo)
{
    ASSERT_TRUE(open({"pcmanfm"}, "Pcmanfm", taxes));
    bringToFront();
    desktop.input().movePointer(QPoint(pill.center().x(), 12));
    ASSERT_TRUE(application->waitFor("text", folderNoteField)) << log();
    // The breadcrumb, read as one element, says it after the file manager's name.
    EXPECT_TRUE(waitUntil([&] {
        for (const AtspiNode& node : application->findAll("filler"))
            if (node.name().startsWith("Current place, ") &&
                node.description() == "Can’t tell the folder" && node.has(AtspiState::showing))
                return true;
        return false;
    })) << "the composer does not say it cannot tell the folder\n"
        << log();
    keepScreenshot([&] { return desktop.capture(QRect(pill.center().x() - 420, 0, 840, 260)); },
                   QStringLiteral("file-manager-folder-unknown.png"));
}

} // namespace
