// A day of use as one journey: a person leaves cues at the windows they work in, switches away
// and back, finishes one from its card, quits and starts the program again, and finds everything
// as it was. Each chapter keeps a real capture of the screen for docs/.
#include "e2e/AppShellFixtures.h"
#include "e2e/PinwellPills.h"
#include "e2e/ShownNodes.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QPoint farBelow(960, 800);
const QString noteField = QStringLiteral("What should be here when you come back?");
const QString peekName = QStringLiteral("Pinwell is ready");
// Long enough for a peek that was going to come to have come.
constexpr auto quietSpan = 2s;

// One person's desktop for the whole day, and the places they work in.
struct Day {
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    quint32 editor = 0;
    quint32 terminal = 0;

    std::string log() const { return pinwell ? pinwell->logTail().toStdString() : std::string(); }
    const PinwellHome& home() const { return desktop.home(); }

    QRect pill() { return pillsOf(desktop.x(), pinwell->pid()).value(0); }

    // The program started and its pill shown; the person has finished getting started.
    ::testing::AssertionResult startProgram()
    {
        pinwell = &desktop.launchPinwell();
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        if (!application)
            return ::testing::AssertionFailure() << "no accessible application\n" << log();
        if (!waitUntil([&] { return !pill().isEmpty(); }, 15s))
            return ::testing::AssertionFailure() << "no pill\n" << log();
        if (!waitUntil([&] { return desktop.trayIcon(pinwell->pid()).has_value(); }))
            return ::testing::AssertionFailure() << "no tray icon\n" << log();
        return ::testing::AssertionSuccess();
    }

    // `area` of the screen once it stops changing, kept in docs/ as `name`.
    void screenshot(const QString& name, QRect area = QRect(960 - 420, 0, 840, 360))
    {
        QImage still;
        waitUntil([&] {
            const QImage previous = still;
            still = desktop.capture(area);
            return still == previous;
        });
        keepScreenshot(still, name);
    }

    // Hovers the pill, types `text` into the composer and leaves it with Return.
    ::testing::AssertionResult leaveNote(const QString& text, const QString& capture = {})
    {
        desktop.input().movePointer(QPoint(pill().center().x(), 12));
        const auto field = application->waitFor("text", noteField);
        const auto where = field ? settledExtents(*field) : std::nullopt;
        if (!where)
            return ::testing::AssertionFailure() << "hovering the pill opened no composer\n"
                                                 << log();
        desktop.input().click(where->center());
        desktop.input().type(text);
        if (!waitUntil([&] { return field->text() == text; }))
            return ::testing::AssertionFailure()
                   << "the composer holds " << field->text().toStdString();
        if (!capture.isEmpty())
            screenshot(capture);
        desktop.input().pressChord("Return");
        if (!waitUntil([&] { return storedCueHolding(home(), text).has_value(); }))
            return ::testing::AssertionFailure() << text.toStdString() << " was not saved\n"
                                                 << log();
        desktop.input().movePointer(farBelow);
        if (!waitUntil([&] { return !waitShowing(*application, "text", noteField, 0ms); }))
            return ::testing::AssertionFailure() << "the composer stayed open";
        return ::testing::AssertionSuccess();
    }

    std::optional<AtspiNode> peek(std::chrono::milliseconds deadline = defaultWait) const
    {
        return waitShowing(*application, {}, peekName, deadline);
    }

    // Brings `window` to the front and says whether a peek came there.
    bool peeksAt(quint32 window, std::chrono::milliseconds deadline = defaultWait)
    {
        return desktop.activateWindow(window) && peek(deadline).has_value();
    }

    // Clicks the peek's face once it has settled and waits for the card's Done button.
    std::optional<AtspiNode> openCard()
    {
        const std::optional<AtspiNode> face = peek();
        if (!face)
            return std::nullopt;
        desktop.input().movePointer(face->screenExtents().value_or(QRect()).center());
        const std::optional<QRect> where = settledExtents(*face);
        if (!where)
            return std::nullopt;
        desktop.input().click(where->center());
        return waitShowing(*application, "push button", "Done");
    }

    bool cardShows(const QString& text) const
    {
        return waitShowing(*application, "label", text, 0ms).has_value();
    }

    std::optional<QString> stored(const QString& text, const QString& key) const
    {
        const std::optional<QJsonObject> cue = storedCueHolding(home(), text);
        if (!cue || !cue->contains(key))
            return std::nullopt;
        return cue->value(key).toString();
    }
};

// The desktop with a text editor and a terminal, and the program after a finished getting started.
void morning(Day& day)
{
    ASSERT_TRUE(day.desktop.start({.compositor = Compositor::xcompmgr}));
    writeFinishedOnboarding(day.home());
    paintDesktop(day.desktop.x());
    ASSERT_TRUE(day.startProgram());
    day.terminal = day.desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    day.editor = day.desktop.showApplicationWindow(qint32(getpid()), "gedit", "Gedit", "todo.txt");
    ASSERT_TRUE(day.terminal && day.editor);
    day.screenshot("day-morning.png");
}

// A note left at the text editor from the pill, and one at the terminal.
void leaveCues(Day& day)
{
    ASSERT_TRUE(day.leaveNote("Buy milk", "day-note.png"));
    ASSERT_TRUE(day.desktop.activateWindow(day.terminal));
    ASSERT_TRUE(day.leaveNote("Reply to Ana"));
}

// Away and back: each cue peeks at its own window only, and its card shows it alone.
void switchAwayAndBack(Day& day)
{
    ASSERT_TRUE(day.peeksAt(day.editor)) << "no peek back at the editor\n" << day.log();
    day.screenshot("day-peek.png");
    ASSERT_TRUE(day.openCard()) << day.log();
    EXPECT_TRUE(day.cardShows("Buy milk"));
    EXPECT_FALSE(day.cardShows("Reply to Ana")) << "the terminal's cue woke at the editor";
    day.screenshot("day-card.png");
    // Finished: Done on the card.
    const auto done = waitShowing(*day.application, "push button", "Done");
    ASSERT_TRUE(done && done->press());
    EXPECT_TRUE(waitUntil([&] { return day.stored("Buy milk", "completedAt").has_value(); }))
        << "Done did not finish the cue\n"
        << day.log();
    day.desktop.input().movePointer(farBelow);
    EXPECT_TRUE(waitUntil([&] { return !day.peek(0ms); }));

    ASSERT_TRUE(day.peeksAt(day.terminal)) << "no peek back at the terminal\n" << day.log();
    ASSERT_TRUE(day.openCard()) << day.log();
    EXPECT_TRUE(day.cardShows("Reply to Ana"));
    EXPECT_FALSE(day.cardShows("Buy milk")) << "the editor's cue woke at the terminal";
    day.desktop.input().pressChord("Escape");
    day.desktop.input().movePointer(farBelow);
    EXPECT_TRUE(
        waitUntil([&] { return !waitShowing(*day.application, "push button", "Done", 0ms); }));

    // The finished cue stays asleep at the editor.
    EXPECT_FALSE(day.peeksAt(day.editor, quietSpan)) << "a finished cue peeked again";
}

// Quit from the tray menu, start again: the same cues, and the open one still waits at its place.
void quitAndStartAgain(Day& day)
{
    const auto icon = day.desktop.trayIcon(day.pinwell->pid());
    ASSERT_TRUE(icon);
    day.desktop.input().click(icon->center(), MouseButton::right);
    const auto quit = waitShowing(*day.application, "menu item", "Quit Pinwell");
    ASSERT_TRUE(quit && quit->press());
    ASSERT_EQ(day.pinwell->waitForEnd(5s), ProcessEnd::exited(0)) << day.log();
    const std::optional<QJsonArray> before = storedCues(day.home());
    ASSERT_TRUE(before);

    ASSERT_TRUE(day.startProgram());
    EXPECT_EQ(storedCues(day.home()), before);
    EXPECT_TRUE(day.stored("Buy milk", "completedAt").has_value());
    EXPECT_FALSE(day.stored("Reply to Ana", "completedAt").has_value());
    day.screenshot("day-restart.png");
    ASSERT_TRUE(day.peeksAt(day.terminal)) << "the open cue did not wait at the terminal\n"
                                           << day.log();
    ASSERT_TRUE(day.openCard()) << day.log();
    EXPECT_TRUE(day.cardShows("Reply to Ana"));
}

} // namespace

TEST(DayOfUseJourney, aDayFromTheFirstCueToStartingAgain)
{
    Day day;
    for (const auto& chapter : {morning, leaveCues, switchAwayAndBack, quitAndStartAgain}) {
        chapter(day);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}
