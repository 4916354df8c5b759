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
                            if (seenPlace.endsWith(QStringLiteral(" \u203A ") + name) &&
                                node.has(AtspiState::showing))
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
    const auto field = application->waitFor("text", folderNoteField);
    ASSERT_TRUE(field) << log();
    ASSERT_TRUE(desktop.input().type("Receipts for the accountant"));
    ASSERT_TRUE(waitUntil([&] { return field->text() == "Receipts for the accountant"; }));
    keepScreenshot([&] { return desktop.capture(QRect(pill.center().x() - 420, 0, 840, 260)); },
                   QStringLiteral("file-manager-folder-%1.png")
                       .arg(QString::fromLatin1(manager.name).toLower()));
    desktop.input().pressChord("Return");
    std::optional<QJsonObject> cue;
    ASSERT_TRUE(waitUntil([&] {
        return (cue = storedCueHolding(desktop.home(), "Receipts for the accountant")).has_value();
    })) << log();
    const QJsonObject folder = cue->value("context").toObject().value("finderFolder").toObject();
    EXPECT_EQ(QUrl(folder.value("normalizedURL").toString()).toLocalFile(), taxes + "/")
        << "the note was not left at the folder\n"
        << QJsonDocument(*cue).toJson().toStdString();
    ASSERT_TRUE(closeComposer());

    // In the parent folder it stays asleep, though the program has read that folder.
    ASSERT_TRUE(goTo("Alt+Up", "Projects"));
    EXPECT_FALSE(peek(quietSpan)) << "the note woke in another folder";
    ASSERT_TRUE(pointUntilComposerIsAt("Projects"))
        << "the program never read the parent, the composer named " << seenPlace << "\n"
        << log();
    ASSERT_TRUE(closeComposer());

    // Back in the folder, it wakes.
    ASSERT_TRUE(goTo("Alt+Left", "Taxes"));
    EXPECT_TRUE(peek()) << "no peek back in the folder\n" << log();
}

INSTANTIATE_TEST_SUITE_P(
    Debian, FileManagerFolderJourney,
    ::testing::Values(FileManager{"Thunar", "Thunar", {"thunar"}},
                      // PCManFM (GTK 2) answers on the accessibility bus only with the bridge
                      // module, which desktops that use accessibility load for every GTK 2 program.
                      FileManager{
                          "PCManFM", "Pcmanfm", {"env", "GTK_MODULES=gail:atk-bridge", "pcmanfm"}},
                      FileManager{"Caja", "Caja", {"caja", "--no-desktop"}},
                      FileManager{"Nemo", "Nemo", {"nemo"}}),
    [](const auto& info) { return std::string(info.param.name); });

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
