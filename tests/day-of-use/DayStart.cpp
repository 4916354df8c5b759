// The first start of the day: getting started, through its own window.
#include "DayChapters.h"
#include "DaySettingsSteps.h"

namespace pinwell::e2e::day {

namespace {

// On the last step of getting started, the person picks their own shortcut for the composer in
// the settings window; the step's key caps follow it.
void chooseComposerShortcut(Day& day, const AtspiNode& gettingStarted)
{
    const auto settings = openSettings(day);
    ASSERT_TRUE(settings) << "the tray menu opened no settings window\n" << day.log();
    ASSERT_TRUE(showSettingsPage(*settings, "Shortcuts settings", "Shortcuts"));
    const auto recorder = waitShowing(*settings, "push button", "Shortcut for Open composer");
    ASSERT_TRUE(recorder) << day.log();
    ASSERT_TRUE(recorder->press());
    ASSERT_TRUE(waitUntil([&] { return shownShortcut(*recorder) == "Recording…"; }));
    ASSERT_TRUE(day.desktop.input().pressChord("Super+Shift+J"));
    EXPECT_TRUE(waitUntil([&] { return shownShortcut(*recorder) == "Shift+Super+J"; }))
        << "the recorder shows " << shownShortcut(*recorder).toStdString();
    ASSERT_TRUE(closeWindow(day, *settings)) << "Alt+F4 left the settings window open";

    const auto keys = gettingStarted.waitFor({}, "Open composer");
    ASSERT_TRUE(keys) << "the last step shows no key caps";
    EXPECT_TRUE(waitUntil([&] { return shownShortcut(*keys) == "Shift+Super+J"; }))
        << "the key caps read " << shownShortcut(*keys).toStdString();
}

} // namespace

// The desktop, and the program's first start: getting started from its welcome to its end, with
// accessibility switched on and a shortcut of the person's own.
void firstStart(Day& day)
{
    ASSERT_TRUE(day.desktop.start({.compositor = Compositor::xcompmgr}));
    // Nobody has switched accessibility on in this session yet.
    ASSERT_TRUE(setSessionSwitch(day.desktop, false));
    paintDesktop(day.desktop.x());
    ASSERT_TRUE(day.launchProgram());
    const auto window = day.application->waitForWindow(gettingStartedTitle);
    ASSERT_TRUE(window) << "no getting-started window at the first start\n" << day.log();
    ASSERT_TRUE(waitShowing(*window, "label", "Welcome to Pinwell."));
    const auto frame = settledExtents(*window);
    ASSERT_TRUE(frame);
    day.screenshot("day-getting-started.png", *frame);

    for (const QString& name : {QStringLiteral("Continue"), QStringLiteral("Leave it here"),
                                QStringLiteral("This app, Firefox"), QStringLiteral("Continue")})
        ASSERT_TRUE(pressWhenEnabled(*window, name));
    ASSERT_TRUE(waitShowing(*window, "label", "Accessibility, Not enabled"));
    ASSERT_TRUE(pressWhenEnabled(*window, "Enable Accessibility"));
    EXPECT_TRUE(waitUntil([&] { return sessionSwitch(day.desktop) == true; }))
        << "the session's accessibility switch stayed off";
    EXPECT_TRUE(waitShowing(*window, "label", "Accessibility, Enabled"));
    day.screenshot("day-accessibility.png", *frame);
    ASSERT_TRUE(pressWhenEnabled(*window, "Continue"));
    ASSERT_TRUE(shownButton(*window, "Start using Pinwell"));

    chooseComposerShortcut(day, *window);
    if (::testing::Test::HasFatalFailure())
        return;
    day.screenshot("day-ready.png", *frame);
    ASSERT_TRUE(pressWhenEnabled(*window, "Start using Pinwell"));
    EXPECT_TRUE(
        waitUntil([&] { return storedBool(day.home(), "hasCompletedOnboarding") == true; }));
    EXPECT_TRUE(waitUntil([&] { return !window->has(AtspiState::showing); }));
    ASSERT_TRUE(day.programShown());

    // The chosen shortcut opens the composer from anywhere.
    ASSERT_TRUE(day.desktop.input().pressChord("Super+Shift+J"));
    EXPECT_TRUE(waitShowing(*day.application, "text", noteField))
        << "the chosen shortcut did not open the composer\n"
        << day.log();
    ASSERT_TRUE(day.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !waitShowing(*day.application, "text", noteField, 0ms); }));
}

} // namespace pinwell::e2e::day
