// The composer in the pill: a person opens it by hovering the pill or with the capture hot key,
// leaves a note with Return, and dismisses it with Escape; with the pill switched off the hot key
// still brings the composer, and paused the program shows no pill at all.
#include "ComposerSession.h"

#include <csignal>
#include <thread>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

TEST(PillComposerJourney, hoveringThePillOpensTheComposerAndReturnLeavesTheNote)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    const QRect pill = s.pill();
    ASSERT_TRUE(waitUntil([&] { return showsDetail(s.desktop.capture(), pill); }, 5s));

    const auto field = s.openComposer();
    ASSERT_TRUE(field) << "hovering the pill did not open the composer\n" << s.log();
    ASSERT_TRUE(s.desktop.input().type("Buy milk"));
    ASSERT_TRUE(waitUntil([&] { return field->text() == "Buy milk"; }));
    s.screenshot("pill-composer.png", 260);
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));

    std::optional<QJsonObject> note;
    ASSERT_TRUE(waitUntil([&] { return (note = s.storedCue("Buy milk")).has_value(); }))
        << "the note was not saved\n"
        << s.log();
    EXPECT_TRUE(
        QJsonDocument(note->value("context").toObject()).toJson().toLower().contains("xterm"));
    EXPECT_TRUE(waitUntil([&] { return !s.application->find("text", s.noteField()); }))
        << "the composer stayed open after the save";
}

TEST(PillComposerJourney, theCaptureHotKeyOpensTheComposerAndEscapeDismissesIt)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();

    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+K"));
    const auto field = s.application->waitFor("text", s.noteField());
    ASSERT_TRUE(field) << "the hot key did not open the composer\n" << s.log();
    ASSERT_TRUE(waitUntil([&] { return s.hasKeyboard(*field); }))
        << "the composer opened without the keyboard\n"
        << s.log();
    ASSERT_TRUE(s.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !s.application->find("text", s.noteField()); }))
        << "Escape left the composer open\n"
        << s.log();
    EXPECT_EQ(s.pillsNow().size(), 1);
}

// Journey 5: the pill switched off shows no pill; the hot key still opens the composer, on a
// surface that floats a little below the top edge, and once it is dismissed nothing shows again.
TEST(PillComposerJourney, withThePillOffOnlyTheHotKeyBringsTheComposer)
{
    ComposerSession s({.prepare =
                           [](const PinwellHome& home) {
                               pinwell::platform::UserDefaults::openFile(home.settingsFile())
                                   ->setBool("preferences.showNotch", false);
                           },
                       .pillShown = false});
    ASSERT_TRUE(s.started) << s.log();
    EXPECT_FALSE(waitUntil([&] { return !s.pillsNow().isEmpty(); }, 2s))
        << "a pill shows while off";

    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+K"));
    ASSERT_TRUE(s.application->waitFor("text", s.noteField()))
        << "the hot key did not open the composer\n"
        << s.log();
    QList<QRect> shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = windowsOf(s.desktop.x(), s.pinwell->pid());
        return shown.size() == 1;
    }));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_LE(std::abs(shown.first().center().x() - s.desktop.x().screenSize().width() / 2), 2);
    EXPECT_GT(shown.first().top(), 0) << "the composer floats below the top edge";
    ASSERT_TRUE(s.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return windowsOf(s.desktop.x(), s.pinwell->pid()).isEmpty(); }))
        << "the pill stayed after the composer was dismissed";
}

// Paused, no pill shows, and the capture hot key brings none.
TEST(PillComposerJourney, pausedEveryPillGoes)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+P"));
    EXPECT_TRUE(waitUntil([&] { return s.pillsNow().isEmpty(); })) << s.log();
    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+K"));
    EXPECT_FALSE(waitUntil([&] { return !s.pillsNow().isEmpty(); }, 2s))
        << "the hot key brought a pill while paused";
}

namespace {

// The composer the hot key opened while a browser window lay under the pill (reaching `height`
// down the screen) and another application's window was in front.
struct ComposerOverAWindow {
    quint32 below = 0;
    std::optional<AtspiNode> field;
    std::optional<QRect> extents; // the note field's, once settled
};

ComposerOverAWindow openComposerOverAWindow(ComposerSession& s, int height)
{
    ComposerOverAWindow opened;
    const QRect pill = s.pill();
    const auto pid = qint32(getpid());
    opened.below = s.desktop.showApplicationWindow(pid, "chromium", "Chromium", "Page");
    if (!opened.below)
        return opened;
    s.desktop.placeWindow(opened.below, QRect(0, 0, pill.right() + 400, height));
    const bool placed = waitUntil([&] {
        const auto area = s.desktop.x().rootGeometry(opened.below);
        return area && area->contains(QPoint(pill.center().x(), height - 40));
    });
    if (!placed || !s.desktop.showApplicationWindow(pid, "mousepad", "Mousepad", "Notes") ||
        !s.desktop.input().pressChord("Super+Shift+K"))
        return opened;
    opened.field = s.application->waitFor("text", s.noteField());
    if (opened.field)
        opened.extents = ComposerSession::settledExtents(*opened.field);
    return opened;
}

} // namespace

// Another application's window lies under the pill and a third is in front when the hot key
// opens the composer: a click into the note field lands in the pill, with or without a
// compositor, and the window under it stays where it was.
// The pointer comes to the pill only after the composer opened: the pill must take it at once,
// or its arrival and the click reach the window below, which the window manager then activates.
TEST(PillComposerJourney, afterTheHotKeyAClickOnThePillReachesItAndNotTheWindowBelow)
{
    struct Case {
        const char* name;
        Compositor compositor;
    };
    for (const Case& c : {Case{"openbox and xcompmgr", Compositor::xcompmgr},
                          Case{"openbox alone", Compositor::none}}) {
        SCOPED_TRACE(c.name);
        ComposerSession s({.compositor = c.compositor});
        ASSERT_TRUE(s.started) << s.log();
        const ComposerOverAWindow opened = openComposerOverAWindow(s, 400);
        ASSERT_NE(opened.below, 0u);
        ASSERT_TRUE(opened.field) << "the hot key did not open the composer\n" << s.log();
        ASSERT_TRUE(opened.extents);
        s.desktop.input().click(opened.extents->center());
        ASSERT_TRUE(s.desktop.input().type("Buy milk"));
        EXPECT_TRUE(waitUntil([&] { return opened.field->text() == "Buy milk"; }))
            << "typed into: " << s.desktop.x().title(s.desktop.activeWindow()).toStdString();
        EXPECT_NE(s.desktop.activeWindow(), opened.below) << "the click went to the window below";
        s.screenshot(c.compositor == Compositor::none ? "pill-hot-key-composer-no-compositor.png"
                                                      : "pill-hot-key-composer.png",
                     420);
        ASSERT_TRUE(s.desktop.input().pressChord("Escape"));
    }
}

// The pill's window is taller than the opened composer: below the surface a click still reaches
// the window under it, at once, as everywhere outside the pill.
TEST(PillComposerJourney, afterTheHotKeyAClickBelowTheComposerReachesTheWindowUnderIt)
{
    ComposerSession s({.compositor = Compositor::none});
    ASSERT_TRUE(s.started) << s.log();
    const QRect pill = s.pill();
    const ComposerOverAWindow opened = openComposerOverAWindow(s, pill.bottom() + 200);
    ASSERT_NE(opened.below, 0u);
    ASSERT_TRUE(opened.field) << "the hot key did not open the composer\n" << s.log();
    ASSERT_TRUE(opened.extents);
    const QPoint underThePill(pill.center().x(), pill.bottom() - 10);
    ASSERT_GT(underThePill.y(), opened.extents->bottom() + 60)
        << "the click must miss the composer";
    s.desktop.input().click(underThePill);
    EXPECT_TRUE(waitUntil([&] { return s.desktop.activeWindow() == opened.below; }))
        << "the click did not reach the window under the pill";
    EXPECT_TRUE(waitUntil([&] { return !s.application->find("text", s.noteField()); }))
        << "the composer stayed open after a click outside it";
}

// On a busy machine the window manager may see a click below the composer only some time after
// the program saw it: the window under the pill gets the keyboard all the same, and the keyboard
// is not handed back to the window that had it before the composer opened.
TEST(PillComposerJourney,
     aClickBelowTheComposerGivesTheWindowUnderItTheKeyboardWhenTheManagerIsSlow)
{
    ComposerSession s({.compositor = Compositor::none});
    ASSERT_TRUE(s.started) << s.log();
    ServiceProcess* manager = s.desktop.service("openbox");
    ASSERT_TRUE(manager);
    const QRect pill = s.pill();
    const ComposerOverAWindow opened = openComposerOverAWindow(s, pill.bottom() + 200);
    ASSERT_NE(opened.below, 0u);
    ASSERT_TRUE(opened.field) << "the hot key did not open the composer\n" << s.log();
    ASSERT_TRUE(opened.extents);

    // The window manager stalls from before the click until well after the program closed the
    // composer.
    manager->sendSignal(SIGSTOP);
    s.desktop.input().click(QPoint(pill.center().x(), pill.bottom() - 10));
    const bool closed = waitUntil([&] { return !s.application->find("text", s.noteField()); });
    std::this_thread::sleep_for(1s);
    manager->sendSignal(SIGCONT);
    ASSERT_TRUE(closed) << "the composer stayed open after a click outside it\n" << s.log();

    const auto activeTitle = [&] {
        return s.desktop.x().title(s.desktop.activeWindow()).toStdString();
    };
    EXPECT_TRUE(waitUntil([&] { return s.desktop.activeWindow() == opened.below; }))
        << "the keyboard is with " << activeTitle();
    EXPECT_FALSE(waitUntil([&] { return s.desktop.activeWindow() != opened.below; }, 2s))
        << "the keyboard went on to " << activeTitle();
}
