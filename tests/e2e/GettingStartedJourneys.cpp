// Getting started on the harness desktop: the window of a first start, its four steps as a
// person goes through them (the demo, the accessibility switch, the last step), what finishing
// and closing it do, and its captures in English and in Arabic.
#include "AppShellFixtures.h"
#include "GettingStartedSteps.h"
#include "PinwellPills.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <thread>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QString windowTitle = QStringLiteral("Getting Started with Pinwell");

// A first start of the program, in `language` when one is given, up to its getting-started
// window.
struct FirstStart {
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    std::optional<AtspiNode> window;

    ::testing::AssertionResult start(const QString& language = {}, QString title = windowTitle)
    {
        if (auto started = desktop.start({.compositor = Compositor::xcompmgr}); !started)
            return started;
        if (!language.isEmpty())
            pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
                ->setString("sandbox.language", language);
        // A desktop where nobody has turned accessibility on yet.
        if (!setSessionSwitch(desktop, false))
            return ::testing::AssertionFailure() << "the accessibility switch cannot be set";
        return launch(title);
    }

    ::testing::AssertionResult launch(const QString& title = windowTitle)
    {
        pinwell = &desktop.launchPinwell();
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        if (!application)
            return ::testing::AssertionFailure() << "no accessible application\n"
                                                 << pinwell->logTail();
        window = application->waitForWindow(title);
        if (!window)
            return ::testing::AssertionFailure() << "no getting-started window\n"
                                                 << pinwell->logTail();
        return ::testing::AssertionSuccess();
    }

    // Whether an element with that role and name is on screen now.
    bool isShowing(const QString& role, const QString& name) const
    {
        for (const AtspiNode& node : window->findAll(role, name))
            if (node.has(AtspiState::showing))
                return true;
        return false;
    }
    bool shows(const QString& role, const QString& name) const
    {
        return waitUntil([&] { return isShowing(role, name); });
    }
    bool hides(const QString& role, const QString& name) const
    {
        return waitUntil([&] { return !isShowing(role, name); });
    }

    // The window as the screen shows it, once it is drawn there and stops changing (a loaded
    // machine, or the compositor, may show it a while after it says it is showing).
    void keep(const QString& name)
    {
        const std::optional<QRect> area = window->screenExtents();
        ASSERT_TRUE(area);
        QImage capture;
        EXPECT_TRUE(waitUntil([&] {
            std::this_thread::sleep_for(100ms);
            const QImage previous = capture;
            capture = desktop.capture(*area);
            return showsDetail(capture, capture.rect()) && capture == previous;
        })) << name.toStdString()
            << " is not drawn on the screen";
        keepScreenshot(capture, name);
    }
};

// Walks every step in `language`'s words, keeping a capture of each.
void captureEveryStep(FirstStart& t, const QStringList& words, const QString& suffix)
{
    // words: Continue, Leave it here, This app row, Back at, Not now, Start using Pinwell
    t.keep("onboarding-welcome" + suffix + ".png");
    ASSERT_TRUE(pressWhenEnabled(*t.window, words.at(0)));
    ASSERT_TRUE(t.window->waitFor("push button", words.at(1)));
    t.keep("onboarding-how-it-works" + suffix + ".png");
    ASSERT_TRUE(pressWhenEnabled(*t.window, words.at(1)));
    ASSERT_TRUE(t.window->waitFor("push button", words.at(2)));
    t.keep("onboarding-demo-choose" + suffix + ".png");
    ASSERT_TRUE(pressWhenEnabled(*t.window, words.at(2)));
    ASSERT_TRUE(t.shows("label", words.at(3)));
    t.keep("onboarding-demo-returned" + suffix + ".png");
    ASSERT_TRUE(pressWhenEnabled(*t.window, words.at(0)));
    ASSERT_TRUE(shownButton(*t.window, words.at(4)));
    t.keep("onboarding-accessibility" + suffix + ".png");
    ASSERT_TRUE(pressWhenEnabled(*t.window, words.at(4)));
    ASSERT_TRUE(t.window->waitFor("push button", words.at(5)));
    t.keep("onboarding-ready" + suffix + ".png");
}

} // namespace

// Journey 1: with fresh settings the window appears and nothing is read or observed until it
// is finished; every step is captured.
TEST(GettingStartedJourney, aFreshStartShowsTheWindowAndReadsNoCue)
{
    FirstStart t;
    ASSERT_TRUE(t.desktop.start({.compositor = Compositor::xcompmgr}));
    ASSERT_TRUE(setSessionSwitch(t.desktop, false));
    writeCues(t.desktop.home(), 1);
    const QByteArray cueFile = PinwellHome::read(t.desktop.home().cueFile());
    ASSERT_TRUE(t.launch());
    EXPECT_TRUE(t.shows("label", "Welcome to Pinwell."));
    captureEveryStep(t,
                     {"Continue", "Leave it here", "This app, Firefox", "Back at Firefox",
                      "Not now", "Start using Pinwell"},
                     {});
    EXPECT_FALSE(snapshotCues(t.desktop.home())) << "the cues were read before getting started";
    EXPECT_EQ(PinwellHome::read(t.desktop.home().cueFile()), cueFile);
    EXPECT_FALSE(storedBool(t.desktop.home(), "hasCompletedOnboarding"));
}

// The same steps in Arabic, mirrored.
TEST(GettingStartedJourney, inArabicEveryStepReadsRightToLeft)
{
    FirstStart t;
    ASSERT_TRUE(t.start("ar", QStringLiteral("البدء باستخدام Pinwell")));
    // The place's name stands isolated as a left-to-right run in the Arabic sentence; a row's
    // name and detail are joined by the Arabic comma.
    captureEveryStep(t,
                     {"متابعة", "اتركه هنا", "هذا التطبيق، Firefox", "عدت إلى \u2066Firefox\u2069",
                      "ليس الآن", "بدء استخدام Pinwell"},
                     "-ar");
}

// Journey 2: "Enable Accessibility" turns the session's switch on and the card follows.
TEST(GettingStartedJourney, enableTurnsTheSessionsAccessibilitySwitchOn)
{
    FirstStart t;
    ASSERT_TRUE(t.desktop.start({.compositor = Compositor::xcompmgr}));
    ASSERT_TRUE(setSessionSwitch(t.desktop, false));
    ASSERT_TRUE(t.launch());
    for (const char* name : {"Continue", "Leave it here", "This page, /pricing", "Continue"})
        ASSERT_TRUE(pressWhenEnabled(*t.window, name));
    // The card is read as one element; the word on it is not read apart.
    ASSERT_TRUE(t.shows("label", "Accessibility, Not enabled"));
    EXPECT_FALSE(t.isShowing("label", "Not enabled"));
    ASSERT_TRUE(pressWhenEnabled(*t.window, "Enable Accessibility"));
    EXPECT_TRUE(waitUntil([&] { return sessionSwitch(t.desktop) == true; }));
    EXPECT_TRUE(t.shows("label", "Accessibility, Enabled"));
    EXPECT_FALSE(t.isShowing("label", "Enabled"));
    EXPECT_TRUE(t.hides("push button", "Not now"));
    t.keep("onboarding-accessibility-enabled.png");

    // Turned off elsewhere in the session, the card follows at once.
    ASSERT_TRUE(setSessionSwitch(t.desktop, false));
    EXPECT_TRUE(t.shows("label", "Accessibility, Not enabled"));
    EXPECT_TRUE(t.shows("push button", "Not now"));
}

// On a desktop where Qt programs follow the switch, the program started with it off is not on the
// accessibility bus; once the switch is on (as "Enable Accessibility" sets it, or any other
// program), its own windows are there, without a restart, and a screen reader can go on. Both
// with the bus's address left on the root window by its launcher, and without it.
TEST(GettingStartedJourney, theProgramsOwnWindowsJoinTheBusOnceTheSwitchIsOn)
{
    for (const bool addressOnRoot : {true, false}) {
        SCOPED_TRACE(addressOnRoot ? "address on the root window" : "no address on the root");
        FirstStart t;
        ASSERT_TRUE(t.desktop.start(
            {.compositor = Compositor::xcompmgr, .toolkitAccessibilityAlwaysOn = false}));
        ASSERT_TRUE(setSessionSwitch(t.desktop, false));
        if (!addressOnRoot) {
            xcb_delete_property(t.desktop.x().get(), t.desktop.x().root(),
                                t.desktop.x().atom("AT_SPI_BUS"));
            t.desktop.x().sync();
        }
        t.pinwell = &t.desktop.launchPinwell();
        // The getting-started window is up before the switch is turned on.
        ASSERT_TRUE(waitUntil([&] {
            for (const PillWindow& w : windowsOfProcess(t.desktop.x(), t.pinwell->pid()))
                if (t.desktop.x().title(w.window) == windowTitle)
                    return true;
            return false;
        })) << t.pinwell->logTail();
        EXPECT_FALSE(t.desktop.accessibility().waitForApplication(t.pinwell->pid(), 1s))
            << "the program is on the bus with the switch off";

        ASSERT_TRUE(setSessionSwitch(t.desktop, true));
        t.application = t.desktop.accessibility().waitForApplication(t.pinwell->pid());
        ASSERT_TRUE(t.application) << "the program did not join the accessibility bus\n"
                                   << t.pinwell->logTail();
        t.window = t.application->waitForWindow(windowTitle);
        ASSERT_TRUE(t.window);
        EXPECT_TRUE(t.shows("label", "Welcome to Pinwell."));
        ASSERT_TRUE(pressWhenEnabled(*t.window, "Continue"));
        EXPECT_TRUE(t.shows("push button", "Leave it here"));
    }
}

// Journey 3: choosing "This app" brings the example back at the app, then Continue is enabled.
TEST(GettingStartedJourney, theDemoBringsTheExampleBackAtTheApp)
{
    FirstStart t;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(pressWhenEnabled(*t.window, "Continue"));
    ASSERT_TRUE(t.shows("push button", "Leave it here"));
    const auto next = t.window->waitFor("push button", "Continue");
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->has(AtspiState::sensitive)) << "Continue before the demo was played";
    ASSERT_TRUE(pressWhenEnabled(*t.window, "Leave it here"));
    // The step line reads its steps and not the arrows drawn between them.
    EXPECT_TRUE(t.shows("label", "Leave"));
    for (const QString& arrow : {QStringLiteral(" "), QStringLiteral("→")})
        EXPECT_FALSE(t.isShowing("label", arrow)) << "an arrow is read";
    ASSERT_TRUE(pressWhenEnabled(*t.window, "This app, Firefox"));
    EXPECT_TRUE(t.shows("label", "Back at Firefox"));
    EXPECT_TRUE(waitUntil([&] { return next->has(AtspiState::sensitive); }));
    ASSERT_TRUE(pressWhenEnabled(*t.window, "Try again"));
    EXPECT_TRUE(t.shows("push button", "Leave it here"));
    EXPECT_TRUE(waitUntil([&] { return !next->has(AtspiState::sensitive); }));
}

// Journey 4: "Start using Pinwell" stores the end of getting started, closes the window, loads
// the cues, and the pill works: a cue left by URL wakes when the person comes back.
TEST(GettingStartedJourney, startUsingPinwellLoadsTheCuesAndThePillWorks)
{
    FirstStart t;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(walkToTheLastStep(*t.window));
    ASSERT_TRUE(pressWhenEnabled(*t.window, "Start using Pinwell"));
    EXPECT_TRUE(
        waitUntil([&] { return storedBool(t.desktop.home(), "hasCompletedOnboarding") == true; }));
    EXPECT_TRUE(waitUntil([&] { return !t.window->has(AtspiState::showing); }));
    EXPECT_TRUE(waitUntil([&] { return snapshotCues(t.desktop.home()).has_value(); }))
        << "the cues were not loaded\n"
        << t.pinwell->logTail();

    const quint32 terminal =
        t.desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    ASSERT_TRUE(terminal);
    const ProgramRun leave = t.desktop.runPinwell({"pinwell://leave?text=Pay%20the%20invoice"});
    ASSERT_EQ(leave.end, ProcessEnd::exited(0));
    ASSERT_TRUE(waitUntil([&] {
        const auto cues = storedCues(t.desktop.home());
        return cues && !cues->isEmpty();
    })) << t.pinwell->logTail();
    ASSERT_TRUE(t.desktop.showApplicationWindow(qint32(getpid()), "gedit", "Gedit", "todo.txt"));
    std::this_thread::sleep_for(patient(2s)); // working elsewhere for a while
    ASSERT_TRUE(t.desktop.activateWindow(terminal));
    EXPECT_TRUE(waitUntil([&] {
        for (const AtspiNode& node : t.application->findAll({}, "Pinwell is ready"))
            if (node.has(AtspiState::showing))
                return true;
        return false;
    })) << "the cue did not wake on return\n"
        << t.pinwell->logTail();
}

// Journey 5: Escape on the first step closes the window without finishing; the next start shows
// it again.
TEST(GettingStartedJourney, escapeClosesAndTheNextStartShowsTheWindowAgain)
{
    FirstStart t;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.shows("label", "Welcome to Pinwell."));
    const auto primary = t.window->waitFor("push button", "Continue");
    ASSERT_TRUE(primary && primary->grabFocus());
    // The window has the keyboard once its button does.
    ASSERT_TRUE(waitUntil([&] {
        return primary->has(AtspiState::focused) && t.desktop.isActiveApplication(t.pinwell->pid());
    })) << t.pinwell->logTail();
    ASSERT_TRUE(t.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !t.window->has(AtspiState::showing); }));
    EXPECT_NE(storedBool(t.desktop.home(), "hasCompletedOnboarding"), true);
    EXPECT_TRUE(t.pinwell->isRunning());

    ASSERT_TRUE(t.pinwell->stop());
    ASSERT_TRUE(t.launch()) << "the window did not come back at the next start";
    EXPECT_TRUE(t.shows("label", "Welcome to Pinwell."));
}

// Keyboard only on the last step: Tab to "Back" and Return goes back, as the focused button
// says, instead of finishing through the window's default action.
TEST(GettingStartedJourney, returnOnTheTabbedBackButtonGoesBackInsteadOfFinishing)
{
    FirstStart t;
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(walkToTheLastStep(*t.window));
    ASSERT_TRUE(shownButton(*t.window, "Start using Pinwell"));
    const auto back = shownButton(*t.window, "Back");
    ASSERT_TRUE(back);
    // A click on the window's empty top corner gives it the keyboard, as a person's would.
    const std::optional<QRect> area = t.window->screenExtents();
    ASSERT_TRUE(area);
    t.desktop.input().click(area->topLeft() + QPoint(12, 12));
    bool focused = false;
    for (int i = 0; i < 8 && !focused; ++i) {
        ASSERT_TRUE(t.desktop.input().pressChord("Tab"));
        focused = waitUntil([&] { return back->has(AtspiState::focused); }, 500ms);
    }
    ASSERT_TRUE(focused) << "Tab never reached Back\n" << t.pinwell->logTail();
    ASSERT_TRUE(t.desktop.input().pressChord("Return"));
    EXPECT_TRUE(t.shows("label", "Accessibility")) << t.pinwell->logTail();
    EXPECT_TRUE(t.hides("push button", "Start using Pinwell"));
    EXPECT_NE(storedBool(t.desktop.home(), "hasCompletedOnboarding"), true);
}
