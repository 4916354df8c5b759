#include "AppFixture.h"
#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/app/PinwellLink.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/PinwellPreferences.h"

#include <gtest/gtest.h>

using namespace pinwell;
using test::AppFixture;

namespace {

const QString paused = "Note not saved: Pinwell is paused. Resume Pinwell to leave notes.";

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(CaptureEntry, aLeaveThatCannotBeTakenSaysWhyInADesktopNotification)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    f.bringToFront("org.example.Editor");

    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://leave?text=Buy%20milk"));
    settle();
    EXPECT_EQ(f.notificationTexts(), QStringList{paused});

    app.preferences().setIsPaused(false);
    IgnoredApplication editor{"org.example.Editor", "Editor", {}};
    app.preferences().setIgnoredApplications({editor});
    app.handleURL(QUrl("pinwell://leave?text=Buy%20milk"));
    settle();
    EXPECT_EQ(f.notificationTexts().value(1),
              "Note not saved: Pinwell ignores the app in front. Notes are not left there.");
}

TEST(CaptureEntry, aLeaveDuringGettingStartedIsRefusedAloud)
{
    AppFixture f;
    AppCoordinator& app = f.started();
    ASSERT_TRUE(app.onboarding().isPresented());
    app.handleURL(QUrl("pinwell://leave?text=Buy%20milk"));
    settle();
    EXPECT_EQ(f.notificationTexts(), QStringList{"Note not saved: Finish getting started first."});
}

TEST(CaptureEntry, theOtherEntriesStayQuietWhenTheyCannotOpen)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://new?text=Draft"));
    app.captureFromHotKey();
    app.captureAttachment(AttachmentType::checklist);
    settle();
    EXPECT_TRUE(f.notificationTexts().isEmpty());
}

// The keys typed after the capture hot key are held for the composer: they go on at once when no
// composer opens, and when the composer goes before it had the keyboard.
TEST(CaptureEntry, keysHeldForTheHotKeyGoOnWhenThereIsNoComposerToTypeIn)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    f.bringToFront("org.example.Editor");
    app.preferences().setIsPaused(true);
    f.keyboardHold.hold();
    app.captureFromHotKey();
    settle();
    EXPECT_FALSE(f.keyboardHold.holding) << "paused: no composer";

    app.preferences().setIsPaused(false);
    settle();
    f.keyboardHold.hold();
    app.captureFromHotKey();
    settle();
    ASSERT_EQ(app.model().displayState(), NotchDisplayState::expanded);
    EXPECT_TRUE(f.keyboardHold.holding) << "the composer lets them go once it has the keyboard";
    app.model().dismiss();
    settle();
    EXPECT_FALSE(f.keyboardHold.holding);
}

TEST(CaptureEntry, aNotificationServerThatReadsMarkupGetsTheTextEscaped)
{
    AppFixture f;
    f.notificationServer.serverCapabilities = {"body", "body-markup"};
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://leave?text=%3Cb%3Ehi%3C%2Fb%3E"));
    settle();
    ASSERT_EQ(f.notificationServer.shown.size(), 1u);
    EXPECT_EQ(f.notificationServer.shown[0].body,
              QString("Pinwell is paused. Resume Pinwell to leave notes.").toHtmlEscaped());
}

TEST(CaptureEntry, aCommandWaitsAtMostOneSecondForAKnownLauncherToLeaveTheFront)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    app.launcherApplicationIDs = {"org.example.Launcher"};
    f.bringToFront("org.example.Launcher", 7);
    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://leave?text=Hi"));
    settle();
    f.clock.advance(std::chrono::milliseconds(950));
    settle();
    EXPECT_TRUE(f.notificationTexts().isEmpty()) << "still waiting for the launcher";
    f.clock.advance(std::chrono::milliseconds(100));
    settle();
    EXPECT_EQ(f.notificationTexts(), QStringList{paused}) << "gave up waiting after 20 polls";
}

// A leave has no one to confirm the time it names, so it becomes the reminder; a new note only
// suggests it, for the person to confirm in the composer.
TEST(CaptureEntry, aLeaveTakesTheTimeItNamesAsItsReminderAndANewNoteOnlySuggestsIt)
{
    const QString text = "Call Bob in 2 minutes";
    const auto saved = [&](const AppCoordinator& app) -> std::optional<Continuation> {
        for (const Continuation& cue : app.model().continuations())
            if (const auto* note = cue.payload.as<ContinuationPayload::Note>();
                note && note->text == text)
                return cue;
        return std::nullopt;
    };
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    f.bringToFront("org.example.Editor");

    app.handleURL(QUrl("pinwell://leave?text=Call%20Bob%20in%202%20minutes"));
    ASSERT_TRUE(test::spinUntil([&] { return saved(app).has_value(); }))
        << "the note was not saved";
    EXPECT_EQ(saved(app)->noteReminderAt, f.clock.now().addSecs(120));
    EXPECT_TRUE(f.notificationTexts().isEmpty()) << f.notificationTexts().join('\n').toStdString();

    const auto countBefore = app.model().continuations().size();
    app.handleURL(QUrl("pinwell://new?text=Call%20Bob%20in%202%20minutes"));
    ASSERT_TRUE(test::spinUntil([&] { return app.model().noteDraft() == text; }));
    settle();
    EXPECT_EQ(app.model().state().kind(), NotchState::Kind::enteringNote);
    EXPECT_EQ(app.model().naturalLanguageReminder().kind(),
              NaturalLanguageReminderResult::Kind::suggestion);
    EXPECT_EQ(app.model().continuations().size(), countBefore);
}

namespace {

// The texts of the note cues, newest first.
QStringList noteTexts(const AppCoordinator& app)
{
    QStringList texts;
    for (const Continuation& cue : app.model().continuations())
        if (const auto* note = cue.payload.as<ContinuationPayload::Note>())
            texts.append(note->text);
    return texts;
}

} // namespace

TEST(CaptureEntry, leavesSentTogetherAreAllSavedOneAfterAnother)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    f.bringToFront("org.example.Editor");

    app.handleURL(QUrl("pinwell://leave?text=First"));
    app.handleURL(QUrl("pinwell://leave?text=Second"));
    app.handleURL(QUrl("pinwell://new?text=Third"));
    ASSERT_TRUE(test::spinUntil([&] { return app.model().noteDraft() == "Third"; }))
        << f.notificationTexts().join('\n').toStdString();
    EXPECT_EQ(noteTexts(app), (QStringList{"Second", "First"}));
    EXPECT_TRUE(f.notificationTexts().isEmpty()) << f.notificationTexts().join('\n').toStdString();
}

TEST(CaptureEntry, aLeaveWithTooLongANoteSaysWhyAndSavesNothing)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    f.bringToFront("org.example.Editor");

    const QString longest(PinwellLink::maximumTextLength, u'a');
    for (const QString& url :
         {"pinwell://leave?text=" + longest + "a",
          "pinwell://LEAVE/?text=b&text=%20" + longest + "a%20",
          "pinwell://new?text=" + longest + "a", "pinwell://library?text=" + longest + "a"})
        app.handleURL(QUrl(url));
    settle();
    EXPECT_EQ(f.notificationTexts(),
              QStringList(2, "Note not saved: The note is longer than 2,000 characters."));
    EXPECT_TRUE(app.model().continuations().isEmpty());
    EXPECT_NE(app.model().state().kind(), NotchState::Kind::enteringNote);

    app.handleURL(QUrl("pinwell://leave?text=" + longest));
    ASSERT_TRUE(test::spinUntil([&] { return noteTexts(app) == QStringList{longest}; }));
}
