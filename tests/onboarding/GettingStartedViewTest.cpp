/*
 * Drives the getting-started window against fake settings and checks what each onboarding step
 * shows and what its buttons and keys do. The fixture owns the flow, the accessibility model and
 * the flags behind it; open() builds the view on top of them, goTo() moves the flow, and the tests
 * read the outcome from visible widgets, from the models or from counters raised by the callbacks.
 * Time passes when a test advances the settings' clock, which the view and the accessibility model
 * share. A flag changed after the fixture is built reaches the model through a poll or refresh().
 */
#include "Pinwell/onboarding/GettingStartedView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/onboarding/OnboardingAccessibilityModel.h"
#include "Pinwell/onboarding/OnboardingFlowModel.h"
#include "Pinwell/onboarding/OnboardingStepCounter.h"
#include "Pinwell/onboarding/OnboardingTeachingModel.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PinwellToggle.h"
#include "support/notch-model/FakeSettings.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

using namespace std::chrono_literals;

struct GettingStarted : ::testing::Test {
    test::FakeSettings settings;
    OnboardingFlowModel flow;
    bool trusted = false;
    bool recognition = false;
    int prompts = 0;
    int done = 0;
    int closed = 0;
    // The actions are, in order, the two reads, switching recognition on, the prompt and opening
    // the settings. The last two both raise `prompts`, so it counts requests of either kind. The
    // model reads trust and recognition while it is built, so the flags and `settings` must stay
    // declared above it.
    OnboardingAccessibilityModel accessibility{
        {[this] { return trusted; }, [this] { return recognition; }, [this] { recognition = true; },
         [this] { ++prompts; }, [this] { ++prompts; }},
        settings.clock};
    LanguageStore& language = settings.language;
    std::unique_ptr<GettingStartedView> view;

    // Destroys the view first, while the flow, models, settings and clock it was given are still
    // alive.
    void TearDown() override { view.reset(); }

    // Builds and shows the view with the fixture's current state. The callbacks just count, so the
    // view stays open after Escape or the last step and a test can carry on with it.
    void open()
    {
        view = std::make_unique<GettingStartedView>(
            GettingStartedServices{.language = language,
                                   .preferences = *settings.preferences,
                                   .flow = flow,
                                   .accessibility = accessibility,
                                   .clock = settings.clock,
                                   .onDone = [this] { ++done; },
                                   .onClose = [this] { ++closed; }});
        view->resize(620, 540);
        view->show();
        QCoreApplication::processEvents();
    }

    // The shown button whose title is `name`.
    PinwellButton* button(const QString& name) const
    {
        // Visibility is asked relative to the view, so a hidden button counts as missing. A null
        // result therefore means "not offered on this step", which the tests use directly as an
        // expectation. Titles are compared exactly, in the language selected at the time.
        for (PinwellButton* candidate : view->findChildren<PinwellButton*>())
            if (candidate->isVisibleTo(view.get()) && candidate->text() == name)
                return candidate;
        return nullptr;
    }
    QLabel* label(const QString& text) const
    {
        for (QLabel* candidate : view->findChildren<QLabel*>())
            if (candidate->isVisibleTo(view.get()) && candidate->text() == text)
                return candidate;
        return nullptr;
    }
    // Walks forward step by step, so the target must be the current step or a later one: the flow
    // stops at its last step and the loop would never end for an earlier one. Events are processed
    // afterwards so that the view has caught up.
    void goTo(OnboardingStep step)
    {
        while (flow.step() != step)
            flow.goForward();
        QCoreApplication::processEvents();
    }
    // Sends the key to the view itself, not to the focused widget, to test the window's own
    // handling of Return and Escape.
    void key(Qt::Key key) { QTest::keyClick(view.get(), key); }
};

TEST_F(GettingStarted, EachStepShowsItsTitleAndItsButtons)
{
    struct Case {
        OnboardingStep step;
        const char* title;
        bool back;
        const char* primary;
        bool primaryEnabled;
    };
    // Listed in flow order because goTo() cannot go back. On howItWorks the primary button is
    // shown but disabled, as the demo has not been played yet.
    const Case cases[] = {
        {OnboardingStep::welcome, "Welcome to Pinwell.", false, "Continue", true},
        {OnboardingStep::howItWorks, "How Pinwell works.", true, "Continue", false},
        {OnboardingStep::accessibility, "Accessibility", true, "Enable Accessibility", true},
        {OnboardingStep::ready, "Ready when you are.", true, "Start using Pinwell", true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        goTo(c.step);
        EXPECT_TRUE(label(c.title));
        EXPECT_EQ(button("Back") != nullptr, c.back);
        EXPECT_EQ(button("Not now") != nullptr, c.step == OnboardingStep::accessibility);
        PinwellButton* primary = button(c.primary);
        // Stops here when the button is missing, since the next line dereferences it.
        ASSERT_TRUE(primary);
        EXPECT_EQ(primary->isEnabled(), c.primaryEnabled);
        const auto* counter = view->findChild<OnboardingStepCounter*>();
        EXPECT_EQ(counter->step(), c.step);
    }
}

TEST_F(GettingStarted, ContinueWaitsForTheDemoToComeBack)
{
    open();
    goTo(OnboardingStep::howItWorks);
    OnboardingTeachingModel& demo = view->teaching();
    // Takes the demo to its leaving phase by hand. The view has to notice that and bring it back
    // itself, as the test never calls markReturned().
    demo.beginChoosingDestination();
    demo.chooseDestination(OnboardingTeachingModel::Destination::app);
    QCoreApplication::processEvents();
    EXPECT_FALSE(button("Continue")->isEnabled());
    // Continue has to be enabled by 650 ms after the choice; before any time passed it was still
    // disabled.
    settings.clock.advance(650ms);
    QCoreApplication::processEvents();
    ASSERT_TRUE(button("Continue")->isEnabled());
    key(Qt::Key_Return);
    EXPECT_EQ(flow.step(), OnboardingStep::accessibility);
}

// Keyboard only through the demo: Space on a Tabbed-to place, and once the example is back
// Return continues (the focus does not wander to Back when the rows go).
TEST_F(GettingStarted, AfterTheDemoReturnedByKeyboardReturnContinues)
{
    open();
    // Keyboard focus needs an active window: without one, focusWidget() may be null and the key
    // clicks below would have no target.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    goTo(OnboardingStep::howItWorks);
    view->teaching().beginChoosingDestination();
    QCoreApplication::processEvents();
    auto* place = view->findChild<QAbstractButton*>(QStringLiteral("app"));
    ASSERT_TRUE(place);
    // Gives focus the way Tab would, so that Space acts on the place as it does for a keyboard
    // user.
    place->setFocus(Qt::TabFocusReason);
    QTest::keyClick(place, Qt::Key_Space);
    settings.clock.advance(650ms);
    QCoreApplication::processEvents();
    ASSERT_TRUE(button("Continue")->isEnabled());
    // Sent to whatever holds the focus now. Had it moved to Back when the rows went away, Return
    // would lead to the welcome step instead of accessibility.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(flow.step(), OnboardingStep::accessibility);
}

TEST_F(GettingStarted, EnablingWithoutTrustStaysOnTheStepUntilTheSwitchIsOn)
{
    open();
    goTo(OnboardingStep::accessibility);
    EXPECT_TRUE(label("Not enabled"));
    EXPECT_TRUE(label("App-level cues still work without it."));
    // Return presses the step's primary button, Enable Accessibility here, which asks for access
    // but must not move the flow on without trust.
    key(Qt::Key_Return);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(flow.step(), OnboardingStep::accessibility);
    ASSERT_TRUE(button("Try again")) << "the switch stayed off: the button asks again";

    trusted = true; // turned on in the session
    // The model learns of the grant from its poll, so half a second has to pass before the card,
    // the note and the buttons change.
    settings.clock.advance(500ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(label("Enabled"));
    EXPECT_FALSE(label("App-level cues still work without it."));
    EXPECT_FALSE(button("Not now"));
    EXPECT_TRUE(recognition) << "asked for from the step, recognition comes on with the grant";
    button("Continue")->click();
    EXPECT_EQ(flow.step(), OnboardingStep::ready);
    // Leaving the step ends the poll, even though it had been started for a request that was
    // granted.
    EXPECT_FALSE(accessibility.isPolling());
}

TEST_F(GettingStarted, NotNowMovesOnWithoutAskingAndStopsFollowingTheSwitch)
{
    open();
    goTo(OnboardingStep::accessibility);
    // Being on the step is enough to start the poll; no request has been made yet.
    EXPECT_TRUE(accessibility.isPolling());
    button("Not now")->click();
    EXPECT_EQ(flow.step(), OnboardingStep::ready);
    EXPECT_EQ(prompts, 0);
    EXPECT_FALSE(accessibility.isPolling());
    EXPECT_FALSE(recognition);
}

TEST_F(GettingStarted, WithTrustContinueSwitchesRecognitionOnAndMovesOn)
{
    trusted = true;
    // The model was built with trust off, so it has to read the flag again before the view opens.
    accessibility.refresh();
    open();
    goTo(OnboardingStep::accessibility);
    EXPECT_FALSE(button("Not now"));
    // With trust already there, a single click both switches recognition on and moves on, with no
    // prompt in between.
    button("Continue")->click();
    EXPECT_TRUE(recognition);
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(flow.step(), OnboardingStep::ready);
}

TEST_F(GettingStarted, ReturnAtTheLastStepIsDoneAndEscapeAnywhereOnlyCloses)
{
    open();
    // Pressed on the first step, where Escape must call onClose without also counting as done.
    key(Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(done, 0);
    goTo(OnboardingStep::ready);
    key(Qt::Key_Return);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(GettingStarted, OutsideEnglishTheDotsSitInlineOnTheAccessibilityStepWithoutTrust)
{
    open();
    goTo(OnboardingStep::accessibility);
    EXPECT_FALSE(view->stepCounterInline());
    // Two conditions have to meet for the inline dots: a language other than English, and no
    // trust. German alone turns them on here, and the grant below turns them off again with German
    // still selected.
    language.setSelection(AppLanguage::de);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->stepCounterInline());
    trusted = true;
    accessibility.refresh();
    EXPECT_FALSE(view->stepCounterInline());
}

TEST_F(GettingStarted, TheCounterReadsTheStepInTheLanguagesDigits)
{
    open();
    goTo(OnboardingStep::howItWorks);
    const auto* counter = view->findChild<OnboardingStepCounter*>();
    EXPECT_EQ(counter->accessibleLabel(), "Step 2 of 4");
    language.setSelection(AppLanguage::ar);
    // U+0662 is the Arabic-Indic digit two, so the label must format the 2 of "Step 2 of 4" for
    // the language and not just translate the words around it.
    EXPECT_TRUE(counter->accessibleLabel().contains(QChar(0x0662)))
        << counter->accessibleLabel().toStdString();
}

TEST_F(GettingStarted, TheReadyStepShowsALaunchAtLoginFailure)
{
    // Set before the click, so that the attempt to register the login item fails.
    settings.loginItem.failWith(platform::LoginItemError::cannotWrite);
    open();
    goTo(OnboardingStep::ready);
    auto* error = view->findChild<QLabel*>(QStringLiteral("LaunchAtLoginError"));
    ASSERT_TRUE(error);
    // The error label exists from the start and is merely hidden, which is why it is looked up
    // once and checked again after the click.
    EXPECT_FALSE(error->isVisibleTo(view.get()));
    view->findChild<QWidget*>(QStringLiteral("LaunchAtLogin"))->setFocus();
    static_cast<QAbstractButton*>(view->findChild<QWidget*>(QStringLiteral("LaunchAtLogin")))
        ->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(error->isVisibleTo(view.get()));
    EXPECT_FALSE(error->text().isEmpty());
}

// The launch switch's label is the card's own: a 14-point white title over a 13-point grey note,
// not a settings row's smaller greys.
TEST_F(GettingStarted, TheReadySwitchIsATitleOverItsNote)
{
    open();
    goTo(OnboardingStep::ready);
    auto* launch = view->findChild<PinwellToggle*>(QStringLiteral("LaunchAtLogin"));
    ASSERT_NE(launch, nullptr);
    const QList<QLabel*> lines = launch->labelWidget()->findChildren<QLabel*>();
    // The loop below indexes exactly two lines, so any other count ends the test here.
    ASSERT_EQ(lines.size(), 2);
    const struct {
        const char* text;
        PinwellTextStyle style;
        QColor color;
    } expected[] = {
        {"Launch Pinwell at login", PinwellTextStyle::strong, Qt::white},
        {"Start Pinwell automatically when you sign in.", PinwellTextStyle::body,
         PinwellPalette::grey600()},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(lines.at(i)->text(), expected[i].text);
        // Compared with the font computed for the current language, not with a fixed family or
        // size.
        EXPECT_EQ(lines.at(i)->font(), windowTextFont(expected[i].style, std::nullopt, language));
        EXPECT_EQ(lines.at(i)->palette().color(QPalette::WindowText), expected[i].color);
    }
    EXPECT_EQ(launch->labelWidget()->layout()->spacing(), 6);
    EXPECT_EQ(launch->accessibleLabel(), "Launch Pinwell at login");
}

// The status card is one element named for the state; the glyph and the word on it are not
// read apart.
TEST_F(GettingStarted, TheAccessibilityStatusIsReadAsOneElement)
{
    open();
    goTo(OnboardingStep::accessibility);
    auto* card = view->findChild<QWidget*>(QStringLiteral("AccessibilityStatus"));
    ASSERT_NE(card, nullptr);
    // Qt's accessibility cache owns the interface, so it is not deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Accessibility, Not enabled");
    // Children may exist, but each must report itself invisible so that a screen reader meets just
    // the card.
    for (int i = 0; i < accessible->childCount(); ++i)
        EXPECT_TRUE(accessible->child(i)->state().invisible)
            << accessible->child(i)->text(QAccessible::Name).toStdString();
    trusted = true;
    accessibility.refresh();
    // Asked of the same interface as before: the name has to follow the state and not be fixed
    // when the interface is made.
    EXPECT_EQ(accessible->text(QAccessible::Name), "Accessibility, Enabled");
}

// Keyboard only: Tab from the primary button goes round every shown button of the step, Back
// included, and Return then presses the button Tab reached.
TEST_F(GettingStarted, TabReachesEveryShownButtonAndReturnPressesTheTabbedOne)
{
    open();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    struct Case {
        OnboardingStep step;
        QStringList buttons;
    };
    // The accessibility step comes first because goTo() moves forward only.
    for (const Case& c : {Case{OnboardingStep::accessibility, {"Back", "Not now"}},
                          Case{OnboardingStep::ready, {"Back", "Start using Pinwell"}}}) {
        goTo(c.step);
        QStringList reached;
        // Notes the focused button before each Tab, so the starting one counts too. Eight presses
        // bound the round; other focused widgets are skipped by the cast, and buttons met twice do
        // no harm.
        for (int i = 0; i < 8; ++i) {
            if (auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
                reached << focused->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (const QString& name : c.buttons)
            EXPECT_TRUE(reached.contains(name)) << name.toStdString() << " at step " << int(c.step);
    }
    for (int i = 0; i < 8 && QApplication::focusWidget() != button("Back"); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button("Back"));
    // On the last step the primary button would finish the onboarding. Going back to accessibility
    // with `done` still 0 shows that Return pressed the focused Back instead.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(flow.step(), OnboardingStep::accessibility);
    EXPECT_EQ(done, 0);
}

} // namespace
} // namespace pinwell
