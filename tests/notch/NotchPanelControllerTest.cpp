// The pill controller over fake displays, a fake pointer and a controller of fakes: which pills
// exist and which is active, who may open or close them, the sizes they take, hover held off
// while a window comes forward, interaction holds, the update notice and motion.
#include "Pinwell/notch/NotchPanelController.h"
#include "ControllerFixture.h"
#include "Eavesly/NotchContainer.h"
#include "Eavesly/ReduceMotion.h"
#include "Eavesly/fake/FakeCompositing.h"
#include "Eavesly/fake/FakePointer.h"
#include "Eavesly/fake/FakeScreenProvider.h"
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch/NotchAnimationMotion.h"
#include "Platform/fake/FakeSystemEvents.h"
#include "Platform/fake/FakeWorkspace.h"
#include "support/FixedReduceMotion.h"

#include <QAccessible>
#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::controller;
using namespace std::chrono_literals;
using eavesly::FakeScreenProvider;
using eavesly::NotchExpandReason;
using eavesly::NotchPhase;

namespace {

// A display of the fake desktop: its screen, named as its output, and whether it is primary.
struct FakeDisplay {
    eavesly::Screen screen;
    bool primary = false;
};

FakeDisplay plain(const QString& uuid, double x, bool primary = false)
{
    eavesly::Screen s = FakeScreenProvider::plainScreen({x, 0, 1920, 1080}, uuid, 0);
    s.displayUUID = uuid;
    return {s, primary};
}

struct PanelTest : ::testing::Test {
    // Released pills go on a later turn: before the fakes they use.
    ~PanelTest() override
    {
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void start(std::vector<FakeDisplay> list)
    {
        displays = std::move(list);
        t.preferences->setNotchDisplayMode(NotchDisplayMode::all);
        eavesly::ScreenList screenList;
        for (const FakeDisplay& d : displays) {
            screenList.screens.push_back(d.screen);
            if (d.primary)
                screenList.main = d.screen;
        }
        screens.setScreens(screenList);
        NotchPanelController::Services services{
            .model = *t.model,
            .preferences = *t.preferences,
            .language = language,
            .environment = {&screens, &t.clock, &pointer, &pointer, &compositing},
            // Read as the program reads the window system's displays, each on an output of
            // its name.
            .screens =
                [this] {
                    QMap<QString, quint32> outputs;
                    for (const FakeDisplay& d : displays)
                        outputs.insert(d.screen.localizedName, quint32(outputs.size() + 1));
                    return notchScreens(screens.screenList(), outputs);
                },
            .updateNotice = &notice,
            .workspace = &workspace,
            .systemEvents = &systemEvents};
        panel = std::make_unique<NotchPanelController>(std::move(services));
        panel->setHasStarted(true);
        panel->syncSurfaces();
        t.settle();
    }

    void settle()
    {
        t.settle();
        QCoreApplication::processEvents();
    }

    const NotchDisplay& display(int index) const
    {
        for (const NotchDisplay& d : panel->surfaces().targets())
            if (d.id == displays[std::size_t(index)].screen.displayUUID)
                return d;
        throw std::out_of_range("no such target");
    }
    eavesly::NotchPresenter* presenter(int index) const
    {
        return panel->surfaces().surface(*displays[std::size_t(index)].screen.displayUUID);
    }
    QString id(int index) const { return *displays[std::size_t(index)].screen.displayUUID; }

    // A place on display `index` (its display key is "display-<index + 1>").
    PinwellContext placeOn(int index) const
    {
        PinwellContext place = window("org.example.Editor", "notes.txt");
        place.displayIdentifier = QStringLiteral("display-%1").arg(index + 1);
        return place;
    }

    Controller t;
    eavesly::FakePointer pointer;
    FakeScreenProvider screens;
    eavesly::FakeCompositing compositing;
    std::unique_ptr<platform::UserDefaults> languageDefaults = platform::UserDefaults::inMemory();
    LanguageStore language{*languageDefaults};
    UpdateNotchNotice notice{*t.defaults};
    platform::FakeWorkspace workspace;
    platform::FakeSystemEvents systemEvents;
    std::vector<FakeDisplay> displays;
    std::unique_ptr<NotchPanelController> panel;
};

// Switched off, no pill shows; an explicit capture brings one up for the composer, and it goes
// again once the composer is dismissed. Paused, even the capture shows nothing.
TEST_F(PanelTest, ThePillOffComesUpOnlyForAnExplicitCapture)
{
    t.preferences->setShowNotch(false);
    start({plain("A", 0, true)});
    EXPECT_TRUE(panel->surfaces().surfaces().empty());

    panel->openComposer(placeOn(0));
    settle();
    ASSERT_NE(presenter(0), nullptr);
    EXPECT_TRUE(presenter(0)->isInstalled());
    EXPECT_EQ(presenter(0)->phase(), NotchPhase::expanded);
    EXPECT_EQ(t.model->state().kind(), NotchState::Kind::enteringNote);

    t.model->dismiss();
    settle();
    EXPECT_TRUE(panel->surfaces().surfaces().empty()) << "the pill goes with the composer";
    EXPECT_FALSE(panel->explicitCapturePresented());

    t.preferences->setIsPaused(true);
    settle();
    panel->openComposer(placeOn(0));
    settle();
    EXPECT_TRUE(panel->surfaces().surfaces().empty());
    EXPECT_EQ(t.model->state().kind(), NotchState::Kind::sleeping);
}

TEST_F(PanelTest, HoverAndClickAskBeforeAPillOpens)
{
    start({plain("A", 0, true), plain("B", 1920)});
    struct Case {
        const char* name;
        bool captureHint;
        int holds;
        int display;
        NotchExpandReason reason;
        bool allowed;
    };
    const Case cases[] = {
        {"hover at rest", false, 0, 0, NotchExpandReason::hover, true},
        {"hover on a capture hint", true, 0, 0, NotchExpandReason::hover, false},
        {"click on a capture hint", true, 0, 0, NotchExpandReason::click, true},
        {"click on the active pill during a hold", false, 1, 0, NotchExpandReason::click, true},
        {"click on another pill during a hold", false, 1, 1, NotchExpandReason::click, false},
        {"hover on another pill at rest", false, 0, 1, NotchExpandReason::hover, true},
    };
    for (const Case& c : cases) {
        panel->surfaces().activate(id(0));
        if (c.captureHint) {
            t.preferences->setCaptureHintEnabled(true);
            ASSERT_TRUE(t.model->captureHint().show(true)) << c.name;
            ASSERT_TRUE(t.model->isCaptureHint());
        }
        for (int i = 0; i < c.holds; ++i)
            panel->beginInteractionHold();
        EXPECT_EQ(panel->allowsExpansion(display(c.display), presenter(c.display), c.reason),
                  c.allowed)
            << c.name;
        if (c.allowed) {
            EXPECT_EQ(panel->surfaces().activeID(), id(c.display)) << c.name;
        }
        for (int i = 0; i < c.holds; ++i)
            panel->endInteractionHold();
        t.model->dismiss();
        settle();
    }
    EXPECT_FALSE(panel->allowsExpansion(display(0), presenter(1), NotchExpandReason::click))
        << "a presenter that is not the display's own";
}

// A click on a peek opens its card on the pill's next turn; a peek that runs out meanwhile must
// not put the pill to rest under the click.
TEST_F(PanelTest, APeekClickedAsItRunsOutOpensItsCard)
{
    start({plain("A", 0, true)});
    const PinwellContext place = placeOn(0);
    const Continuation cue = noteAt(place, 30);
    t.load({cue});
    t.observe(place);
    t.model->dismiss();
    t.model->pillWaking().wake(cue, 3);
    t.advance(2s); // the pill's retries to show the peek are over
    t.model->pillWaking().startPeek(3.0);
    settle();
    ASSERT_EQ(presenter(0)->phase(), NotchPhase::peeking);

    t.clock.advance(2999ms);
    presenter(0)->expand(NotchExpandReason::click);
    t.clock.advance(1ms); // the peek's time is up before the click is handled
    settle();
    EXPECT_EQ(presenter(0)->phase(), NotchPhase::expanded);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::expanded);
    EXPECT_EQ(t.model->state().kind(), NotchState::Kind::reminder) << "the cue's card";
}

TEST_F(PanelTest, AClickOnAnotherDisplaysPillNeverClosesThisOne)
{
    start({plain("A", 0, true), plain("B", 1920)});
    const auto other = presenter(1)->interactiveScreenRect();
    ASSERT_TRUE(other);
    EXPECT_FALSE(panel->allowsOutsideClickDismissal(display(0), {other->midX(), other->midY()}));
    EXPECT_TRUE(panel->allowsOutsideClickDismissal(display(0), {960, 400}));
}

TEST_F(PanelTest, AFileDraggedOntoAPillOpensTheFileComposerOnlyWithoutADraft)
{
    start({plain("A", 0, true), plain("B", 1920)});
    t.model->drafts().setNoteDraft(QStringLiteral("milk"));
    EXPECT_FALSE(panel->openFileComposerForDrag(display(1)));
    EXPECT_EQ(panel->surfaces().activeID(), id(0));

    t.model->drafts().setNoteDraft({});
    EXPECT_TRUE(panel->openFileComposerForDrag(display(1)));
    EXPECT_EQ(panel->surfaces().activeID(), id(1));
    EXPECT_EQ(t.model->state(), (NotchState{NotchState::Attaching{AttachmentType::file}}));
    EXPECT_TRUE(panel->explicitCapturePresented());
}

// Before a window comes forward the pill closes; resting on it does not open it again until the
// pointer has been outside every pill once.
TEST_F(PanelTest, HoverComesBackOnlyOnceThePointerHasLeftEveryPill)
{
    start({plain("A", 0, true), plain("B", 1920)});
    const auto onB = presenter(1)->interactiveScreenRect();
    ASSERT_TRUE(onB);
    pointer.position = {onB->midX(), onB->midY()};
    panel->collapseAndResumeHoverLater();
    for (int i : {0, 1})
        EXPECT_FALSE(presenter(i)->configuration().expandsOnHover);
    t.advance(500ms);
    EXPECT_FALSE(panel->hoverExpansionEnabled()) << "still resting on a pill";

    pointer.position = {960, 300};
    t.advance(60ms);
    EXPECT_TRUE(panel->hoverExpansionEnabled());
    for (int i : {0, 1})
        EXPECT_TRUE(presenter(i)->configuration().expandsOnHover);
}

// A pill's edges belong to it: the pointer resting on its last column or row is still on it, and
// a click there is a click on that pill.
TEST_F(PanelTest, APillsEdgesCountAsOnThePill)
{
    start({plain("A", 0, true), plain("B", 1920)});
    const auto onB = presenter(1)->interactiveScreenRect();
    ASSERT_TRUE(onB);
    const eavesly::Point corner{onB->maxX(), onB->maxY()};
    EXPECT_FALSE(panel->allowsOutsideClickDismissal(display(0), corner));

    pointer.position = corner;
    panel->collapseAndResumeHoverLater();
    t.advance(200ms);
    EXPECT_FALSE(panel->hoverExpansionEnabled()) << "resting on the pill's corner";
}

TEST_F(PanelTest, HoldsCountUpAndDownButNeverBelowZero)
{
    start({plain("A", 0, true)});
    panel->beginInteractionHold();
    panel->beginInteractionHold();
    EXPECT_EQ(panel->interactionHoldCount(), 2);
    EXPECT_FALSE(presenter(0)->configuration().expandsOnHover);
    panel->endInteractionHold();
    EXPECT_FALSE(presenter(0)->configuration().expandsOnHover);
    panel->endInteractionHold();
    panel->endInteractionHold();
    EXPECT_EQ(panel->interactionHoldCount(), 0);
    EXPECT_TRUE(presenter(0)->configuration().expandsOnHover);
}

// A person picks an item of a menu that hangs below the open pill: the press reaches the pill's
// pointer handling only after the menu has closed, and still does not count as a click outside.
TEST_F(PanelTest, APressThatPicksAMenuItemBelowThePillLeavesItOpen)
{
    start({plain("A", 0, true)});
    panel->openComposer(placeOn(0));
    settle();
    ASSERT_EQ(presenter(0)->phase(), NotchPhase::expanded);
    QWidget menu(nullptr, Qt::Popup);
    menu.setGeometry(900, 300, 120, 80);
    menu.show();
    EXPECT_EQ(panel->interactionHoldCount(), 1);

    pointer.press({960, 1080 - 320}); // on the menu's item, below the pill
    menu.hide();                      // the item was chosen
    settle();
    EXPECT_EQ(presenter(0)->phase(), NotchPhase::expanded);
    EXPECT_EQ(panel->interactionHoldCount(), 0) << "the menu's hold ends";
    pointer.press({960, 1080 - 320});
    settle();
    EXPECT_EQ(presenter(0)->phase(), NotchPhase::collapsed) << "a later click outside closes it";
}

TEST_F(PanelTest, TheActivePillFollowsThePlaceAcrossDisplaysOnlyWhileAtRest)
{
    start({plain("A", 0, true), plain("B", 1920)});
    EXPECT_EQ(panel->surfaces().activeID(), id(0)) << "the primary display";
    t.observe(placeOn(1));
    settle();
    EXPECT_EQ(panel->surfaces().activeID(), id(1));

    panel->openComposer(placeOn(1));
    settle();
    ASSERT_EQ(presenter(1)->phase(), NotchPhase::expanded);
    t.observe(placeOn(0));
    settle();
    EXPECT_EQ(panel->surfaces().activeID(), id(1)) << "an open pill stays where it is";
}

// A display that goes takes its pill with it: the pill never wanders onto another display on
// its own, and the next turn of the program leaves one pill, on the display that is left, which
// takes over as the active one.
TEST_F(PanelTest, AnUnpluggedDisplaysPillGoesWithIt)
{
    start({plain("A", 0, true), plain("B", 1920)});
    t.observe(placeOn(1));
    settle();
    ASSERT_EQ(panel->surfaces().activeID(), id(1));
    QPointer<eavesly::NotchPresenter> gone = presenter(1);
    ASSERT_TRUE(gone->isInstalled());
    EXPECT_TRUE(gone->managesOwnScreenChanges()) << "the controller places every pill";

    eavesly::ScreenList left;
    left.screens.push_back(displays[0].screen);
    left.main = displays[0].screen;
    displays.pop_back();
    screens.setScreens(left);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->preferredScreenID(), QStringLiteral("B")) << "it did not move itself";
    ASSERT_TRUE(gone->currentPanelFrame());
    EXPECT_GE(gone->currentPanelFrame()->minX(), 1920) << "nor onto the display that is left";

    settle();
    EXPECT_TRUE(!gone || !gone->isInstalled()) << "the pill went with its display";
    EXPECT_EQ(panel->surfaces().surfaces().size(), 1u);
    EXPECT_EQ(panel->surfaces().activeID(), id(0));
    EXPECT_TRUE(presenter(0)->isInstalled());
}

// Only the active display's pill has content; every other pill is an empty surface that
// assistive technology does not hear of, until its display becomes the active one.
TEST_F(PanelTest, OnlyTheActivePillIsAnnounced)
{
    start({plain("A", 0, true), plain("B", 1920)});
    ASSERT_EQ(panel->surfaces().activeID(), id(0));
    const auto collapsed = [&](int index) {
        return QAccessible::queryAccessibleInterface(
            presenter(index)->container()->collapsedContent());
    };
    EXPECT_FALSE(collapsed(0)->state().invisible);
    EXPECT_TRUE(collapsed(1)->state().invisible);
    EXPECT_EQ(collapsed(1)->childCount(), 0);
    t.observe(placeOn(1));
    settle();
    ASSERT_EQ(panel->surfaces().activeID(), id(1));
    EXPECT_TRUE(collapsed(0)->state().invisible);
    EXPECT_FALSE(collapsed(1)->state().invisible);
}

// The hot key opens the composer on the display of the place it captures, not wherever the
// pill was last.
TEST_F(PanelTest, TheHotKeyOpensTheComposerOnTheCapturedPlacesDisplay)
{
    start({plain("A", 0, true), plain("B", 1920)});
    panel->openComposer(placeOn(1));
    settle();
    EXPECT_EQ(panel->surfaces().activeID(), id(1));
    EXPECT_EQ(presenter(1)->phase(), NotchPhase::expanded);
    EXPECT_EQ(presenter(0)->phase(), NotchPhase::collapsed);
}

// A checklist growing by a row grows the open pill with the hover motion (an ease-out of 0.12 s
// in the standard style); with reduced motion it is there at once.
TEST_F(PanelTest, AGrowingChecklistGrowsThePillWithTheHoverMotion)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "full motion");
        test::FixedReduceMotion motion(reduce);
        start({plain("A", 0, true)});
        panel->openComposer(placeOn(0));
        t.model->selectComposerType(AttachmentType::checklist);
        t.model->checklist().setChecklistDrafts({"Passport", "Charger"});
        settle();
        t.advance(2s);
        eavesly::NotchPresenter* pill = presenter(0);
        ASSERT_EQ(pill->phase(), NotchPhase::expanded);
        const double before = pill->container()->presentedFrame().height;

        t.model->checklist().setChecklistDrafts({"Passport", "Charger", "Tickets", "Keys"});
        settle();
        const double after = pill->container()->targetLayout().frame.height;
        ASSERT_GT(after, before) << "the pill is to grow";
        if (reduce) {
            EXPECT_EQ(pill->container()->presentedFrame().height, after) << "at once";
        } else {
            EXPECT_LT(pill->container()->presentedFrame().height, after);
            t.advance(64ms);
            const double midway = pill->container()->presentedFrame().height;
            EXPECT_GT(midway, before + (after - before) * 0.6) << "an ease-out is past half way";
            EXPECT_LT(midway, after);
            t.advance(66ms);
            EXPECT_EQ(pill->container()->presentedFrame().height, after) << "done in 0.12 s";
        }
        t.model->dismiss();
        panel.reset();
        settle();
    }
}

TEST_F(PanelTest, ReusingAChecklistWhilePausedSaysWhy)
{
    start({plain("A", 0, true)});
    t.preferences->setIsPaused(true);
    panel->openComposerWithChecklist(QUuid::createUuid());
    EXPECT_EQ(t.model->cues().operationError(),
              QStringLiteral("Resume Pinwell and finish setup before using this checklist again."));
}

TEST_F(PanelTest, APillWithoutAHousingMeasuresItsPeekTitleEvenOnABuiltInPanel)
{
    start({plain("eDP-1", 0, true)});
    const auto& c = presenter(0)->configuration();
    ASSERT_TRUE(c.peekSurfaceWidth) << "a laptop panel has no housing here: its title must fit";
    EXPECT_GE(*c.peekSurfaceWidth, 260);
    EXPECT_LE(*c.peekSurfaceWidth, c.expandedSize.width);
    EXPECT_EQ(c.collapsedWidth, eavesly::NotchCollapsedWidth::fixed(190));
    EXPECT_EQ(c.peekHeight, 35);
}

TEST_F(PanelTest, APillOnAHousingWrapsItAndTheSavedConfirmationAroundIt)
{
    eavesly::Screen notched = FakeScreenProvider::notchedScreen();
    notched.displayUUID = QStringLiteral("N");
    start({{notched, true}});
    const eavesly::Rect housing = *eavesly::NotchGeometry(notched).physicalNotchRect;
    const auto& c = presenter(0)->configuration();
    EXPECT_EQ(c.collapsedWidth,
              eavesly::NotchCollapsedWidth::fixed(std::max(housing.width, 260.0)));
    EXPECT_EQ(c.peekHeight, 35);
    EXPECT_FALSE(c.peekSurfaceWidth);

    t.model->openComposer(placeOn(0), false);
    t.model->drafts().setNoteDraft(QStringLiteral("milk"));
    t.model->saveNoteDraft();
    settle();
    ASSERT_EQ(t.model->state().kind(), NotchState::Kind::attached);
    const auto& saved = presenter(0)->configuration();
    EXPECT_EQ(saved.collapsedWidth, eavesly::NotchCollapsedWidth::fixed(housing.width + 224));
    EXPECT_EQ(saved.peekHeight, 0);
}

TEST_F(PanelTest, ABottomDockAddsItsRoomToTheBottomPill)
{
    FakeDisplay d = plain("A", 0, true);
    d.screen.visibleFrame = {0, 70, 1920, 1010};
    t.preferences->setNotchPlacement(eavesly::NotchPlacement::bottom);
    start({d});
    const auto& c = presenter(0)->configuration();
    EXPECT_EQ(c.expandedSize.height, 190 + 70);
    EXPECT_EQ(c.expandedCanvasHeight, 420 + 70);
    EXPECT_EQ(c.expandedContentInsetsOverride->bottom, 82);
    EXPECT_EQ(c.expandedContentInsetsOverride->top, 12);
}

// The pills' sizes on the two desktops, by the rule the settings list follows: a desktop's one
// monitor takes the built-in sizes and ignores an entry under its own identifier; beside a
// laptop's panel the monitor takes its own entry, also as the primary display, and the panel the
// built-in sizes.
TEST_F(PanelTest, TheBuiltInDisplayTakesTheMainSizesAndAnyOtherItsOwn)
{
    const auto desktop = [](const QStringList& outputs, const QString& primary) {
        std::vector<FakeDisplay> out;
        for (const QString& output : outputs)
            out.push_back(plain(output, 1920.0 * double(out.size()), output == primary));
        return out;
    };
    const auto idleWidth = [this](int index) {
        return presenter(index)->configuration().plainDisplayIdleSize.width;
    };
    t.preferences->setIdleNotchSize(IdleNotchSize::compact);
    t.preferences->setExternalNotchSizing(
        {{"HDMI-1", {IdleNotchSize::standard, NotchSize::compact}}});

    start(desktop({"HDMI-1"}, "HDMI-1"));
    const double compact = idleWidth(0);
    t.preferences->setIdleNotchSize(IdleNotchSize::standard);
    settle();
    const double standard = idleWidth(0);
    EXPECT_GT(standard, compact) << "the built-in size sizes the desktop's monitor";
    t.preferences->setExternalNotchSizing(
        {{"HDMI-1", {IdleNotchSize::compact, NotchSize::compact}}});
    settle();
    EXPECT_EQ(idleWidth(0), standard) << "an external entry for it changes nothing";

    panel.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    start(desktop({"eDP-1", "HDMI-1"}, "HDMI-1"));
    EXPECT_EQ(idleWidth(0), standard) << "the panel takes the built-in size";
    EXPECT_EQ(idleWidth(1), compact) << "the monitor its own";
    t.preferences->setExternalNotchSizing(
        {{"HDMI-1", {IdleNotchSize::standard, NotchSize::compact}}});
    t.preferences->setIdleNotchSize(IdleNotchSize::compact);
    settle();
    EXPECT_EQ(idleWidth(0), compact);
    EXPECT_EQ(idleWidth(1), standard);
}

// The notice takes the pill only while nothing else needs it, and a cue always wins.
TEST_F(PanelTest, TheUpdateNoticeTakesOnlyAnIdlePillAndYieldsToACue)
{
    const Continuation cue = noteAt(placeOn(0));
    t.load({cue});
    start({plain("A", 0, true)});
    notice.offer(UpdateNotchNotice::whatsNewUpdate());
    settle();
    ASSERT_TRUE(notice.isPresented());
    EXPECT_EQ(presenter(0)->phase(), NotchPhase::expanded);
    EXPECT_EQ(presenter(0)->configuration().expandedSize, (eavesly::Size{400, 216}));

    t.model->pillWaking().wake(cue, 3);
    settle();
    EXPECT_FALSE(notice.isPresented());
    EXPECT_FALSE(notice.rendered());
    EXPECT_TRUE(notice.awaitsCueExpansion());
    EXPECT_TRUE(notice.pending()) << "the notice waits";

    t.model->dismiss();
    settle();
    EXPECT_TRUE(notice.isPresented()) << "offered again once the pill is idle";
}

class ReducedMotion final : public eavesly::ReduceMotionSource {
public:
    bool shouldReduceMotion() const override { return true; }
};

TEST_F(PanelTest, MotionFollowsTheDesktopsReduceMotionSettingAsItChanges)
{
    start({plain("A", 0, true)});
    const NotchAnimationStyle style = t.preferences->notchAnimationStyle();
    EXPECT_EQ(presenter(0)->motion(), motion(style, false));
    ReducedMotion reduced;
    eavesly::setReduceMotionSource(&reduced);
    settle();
    EXPECT_EQ(presenter(0)->motion(), motion(style, true));
    eavesly::setReduceMotionSource(nullptr);
    settle();
    EXPECT_EQ(presenter(0)->motion(), motion(style, false));
}

// ---- Peeks: readiness, retries and refusals, on the fake clock ----

// A cue waits at display 0's place; every passive peek the controller asks the pill for is
// recorded with its time (seconds since `t0`) and answer.
struct PeekTest : PanelTest {
    struct Ask {
        double at;
        bool granted;
    };
    // Passes each request on to the panel, recording the passive peeks.
    struct Recorder final : PanelRequests {
        PeekTest& test;
        explicit Recorder(PeekTest& owner) : test(owner) {}
        bool requestPassivePeek() override
        {
            const bool granted = test.panel->requestPassivePeek();
            test.asks.push_back(
                {std::chrono::duration<double>(test.t.clock.monotonic() - test.t0).count(),
                 granted});
            return granted;
        }
        bool requestCaptureHintPeek() override { return test.panel->requestCaptureHintPeek(); }
        void requestInteractionFocus() override { test.panel->requestInteractionFocus(); }
        void requestTextFocus() override { test.panel->requestTextFocus(); }
        void beginReminderInteraction() override { test.panel->beginReminderInteraction(); }
        void endReminderInteraction() override { test.panel->endReminderInteraction(); }
    };

    ~PeekTest() override { t.model->setPanelRequests(nullptr); }

    void startWithCue(std::vector<FakeDisplay> list)
    {
        t.load({cue});
        start(std::move(list));
        wait(1s); // the retries the pills' first showing gave run out
        t0 = t.clock.monotonic();
        t.model->setPanelRequests(&recorder);
    }
    // The place comes to the front: its cue wakes and asks for a peek.
    void comeBack()
    {
        t.observe(placeOn(0));
        settle();
    }
    // Moves the clock in small steps, so that each retry runs at its own time.
    void wait(std::chrono::milliseconds span)
    {
        for (auto left = span; left > 0ms; left -= 10ms)
            t.advance(std::min(left, std::chrono::milliseconds(10)));
        settle();
    }
    std::vector<double> askTimes() const
    {
        std::vector<double> times;
        for (const Ask& a : asks)
            times.push_back(a.at);
        return times;
    }

    Continuation cue = noteAt(placeOn(0));
    std::chrono::nanoseconds t0{0};
    std::vector<Ask> asks;
    Recorder recorder{*this};
};

MATCHER_P(AreNear, expected, "")
{
    if (arg.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < arg.size(); ++i)
        if (std::abs(arg[i] - expected[i]) > 0.011)
            return false;
    return true;
}

// The pill has only just been ordered front: the first ask is refused and starts the timing;
// 0.2 s later the retry asks again and, the pill being on screen for more than 0.15 s, it peeks.
TEST_F(PeekTest, APeekWaitsUntilThePillHasBeenOnScreenLongEnough)
{
    startWithCue({plain("A", 0, true)});
    comeBack();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_FALSE(asks[0].granted);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);

    wait(190ms);
    EXPECT_EQ(asks.size(), 1u) << "no retry before 0.2 s";
    wait(20ms);
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_NEAR(asks[1].at - asks[0].at, 0.2, 0.011);
    EXPECT_TRUE(asks[1].granted);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    EXPECT_EQ(presenter(0)->phase(), NotchPhase::peeking);
}

// Within 0.35 s of another application coming to the front every passive peek is refused; the
// retries reach past the block, and the pill peeks once it has been visible 0.15 s after it.
TEST_F(PeekTest, AfterAnApplicationSwitchPeeksAreHeldBackForAMoment)
{
    startWithCue({plain("A", 0, true)});
    panel->handleApplicationActivation();
    comeBack();
    wait(340ms);
    ASSERT_EQ(asks.size(), 1u) << "nothing asked again inside the block";
    EXPECT_FALSE(asks[0].granted);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
    wait(600ms);
    ASSERT_GE(asks.size(), 3u);
    EXPECT_GE(asks[1].at, 0.35) << "the first retry comes after the block";
    EXPECT_FALSE(asks[1].granted) << "timing starts once the block is over";
    EXPECT_NEAR(asks[2].at - asks[1].at, 0.2, 0.011);
    EXPECT_TRUE(asks[2].granted);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
}

// A pill that never comes on screen (here: no display at all) is asked three more times,
// 0.2 s apart, and then no more until a wake gives it three retries again.
TEST_F(PeekTest, ThreeRetriesThenNoMoreUntilAWake)
{
    startWithCue({});
    comeBack();
    wait(2s);
    EXPECT_THAT(askTimes(), AreNear(std::vector<double>{0, 0.2, 0.4, 0.6}));
    EXPECT_TRUE(std::none_of(asks.begin(), asks.end(), [](const Ask& a) { return a.granted; }));

    const double woke = std::chrono::duration<double>(t.clock.monotonic() - t0).count();
    panel->handleWake();
    wait(2s);
    ASSERT_EQ(asks.size(), 4u + 3u) << "a wake gives three retries again";
    EXPECT_GE(asks[4].at - woke, 0.35) << "the first after the wake's block";
}

// The machine waking, the displays coming back on and a change of workspace each give a refused
// peek three more tries, after the wake's moment of rest.
struct DesktopWake {
    const char* name;
    std::function<void(platform::FakeWorkspace&, platform::FakeSystemEvents&)> wake;
};

void PrintTo(const DesktopWake& c, std::ostream* out)
{
    *out << c.name;
}

struct WakeTest : PeekTest, ::testing::WithParamInterface<DesktopWake> {};

TEST_P(WakeTest, GivesARefusedPeekThreeMoreTries)
{
    startWithCue({});
    comeBack();
    wait(2s);
    ASSERT_EQ(asks.size(), 4u) << "the first ask and its three retries";
    const double woke = std::chrono::duration<double>(t.clock.monotonic() - t0).count();
    GetParam().wake(workspace, systemEvents);
    wait(2s);
    ASSERT_EQ(asks.size(), 4u + 3u);
    EXPECT_GE(asks[4].at - woke, 0.35);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, WakeTest,
    ::testing::Values(
        DesktopWake{"machineWoke", [](auto&, auto& events) { events.wake(); }},
        DesktopWake{"displaysWoke", [](auto&, auto& events) { events.wakeScreens(); }},
        DesktopWake{"workspaceChanged", [](auto& workspace, auto&) { workspace.changeSpace(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Off, paused, without context peeks or during getting started, a passive peek is refused at
// once and nothing is tried again.
TEST_F(PeekTest, RefusedPeeksAreNotRetried)
{
    struct Case {
        const char* name;
        std::function<void(PeekTest&)> apply;
    };
    const Case cases[] = {
        {"context peeks off", [](PeekTest& p) { p.t.preferences->setContextPeeks(false); }},
        {"paused", [](PeekTest& p) { p.t.preferences->setIsPaused(true); }},
        {"getting started", [](PeekTest& p) { p.panel->setOnboardingIsPresented(true); }},
    };
    startWithCue({plain("A", 0, true)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply(*this);
        wait(1s);
        const int retries = panel->peekRetriesRemaining();
        EXPECT_FALSE(panel->showPassivePeek());
        EXPECT_FALSE(panel->showCaptureHintPeek());
        EXPECT_FALSE(panel->hasPendingPeekRetry());
        EXPECT_EQ(panel->peekRetriesRemaining(), retries);
        t.preferences->setContextPeeks(true);
        t.preferences->setIsPaused(false);
        panel->setOnboardingIsPresented(false);
        settle();
    }
}

// A retry waiting when the pill opens is dropped, and none is scheduled while it is open.
TEST_F(PeekTest, AnOpenPillCancelsAndBlocksRetries)
{
    startWithCue({plain("A", 0, true)});
    comeBack();
    ASSERT_EQ(asks.size(), 1u);
    ASSERT_TRUE(panel->hasPendingPeekRetry());
    panel->openComposer(placeOn(0));
    settle();
    ASSERT_EQ(t.model->displayState(), NotchDisplayState::expanded);
    EXPECT_FALSE(panel->hasPendingPeekRetry()) << "the retry was cancelled";
    EXPECT_EQ(panel->peekRetriesRemaining(), 3);
    EXPECT_FALSE(panel->showPassivePeek());
    EXPECT_FALSE(panel->hasPendingPeekRetry()) << "none while the pill is open";
}

} // namespace
