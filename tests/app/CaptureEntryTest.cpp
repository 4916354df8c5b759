/*
 * Drives a running coordinator through its capture entries, which are links, the capture hot key
 * and an attachment capture, and checks what comes of each: a saved cue, a draft, a notification
 * or silence. Onboarding is completed before started(), except where the refusal during onboarding
 * is the subject, because that state decides whether a capture is taken. Tests that save notes
 * first wait for hasLoadedCues(), then send links and read the result from the model's
 * continuations and drafts and from the fixture's notifications. Saving goes through the event
 * loop, so a result that must arrive is awaited with spinUntil, while settle() comes before checks
 * that something did not happen.
 */
#include "AppFixture.h"
#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/app/PinwellLink.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "support/e2e/FileReplacements.h"

#include <gtest/gtest.h>

using namespace pinwell;
using test::AppFixture;

namespace {

// The form in which notificationTexts() gives a refusal: "Note not saved", a colon, then the
// reason. The body of the notification holds the reason alone, as the markup test below relies on.
const QString paused = "Note not saved: Pinwell is paused. Resume Pinwell to leave notes.";

// Runs several rounds of the event loop because one queued step may queue the next, and a single
// round may end before such a chain does. It waits for no condition, so it returns just the same
// when nothing happened.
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

    // Set on the running program, so the refusal has to follow the current value of the setting
    // and not the one found at the start.
    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://leave?text=Buy%20milk"));
    settle();
    EXPECT_EQ(f.notificationTexts(), QStringList{paused});

    // The pause is lifted first; left on, it would be a second reason to refuse, and the message
    // could not show which one was met.
    app.preferences().setIsPaused(false);
    IgnoredApplication editor{"org.example.Editor", "Editor", {}};
    // The identifier has to equal the one given to bringToFront() above, since the refusal depends
    // on the application in front being in this list.
    app.preferences().setIgnoredApplications({editor});
    app.handleURL(QUrl("pinwell://leave?text=Buy%20milk"));
    settle();
    // The first refusal stays in the list, so the second one is at index 1. If it is missing,
    // value() yields an empty string and the comparison fails without an access out of range.
    EXPECT_EQ(f.notificationTexts().value(1),
              "Note not saved: Pinwell ignores the app in front. Notes are not left there.");
}

TEST(CaptureEntry, aLeaveDuringGettingStartedIsRefusedAloud)
{
    AppFixture f;
    AppCoordinator& app = f.started();
    // Without completeOnboarding() the start presents getting started. The refusal below depends
    // on that, so the test stops here if it is not shown.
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
    // The same pause that makes a leave speak up applies to all three entries here. A leave has no
    // composer in which the person could see the result, while these entries would open one, and
    // its absence is already visible.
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
    // captureFromHotKey() is called directly, with no key pressed, so the test starts the hold
    // that would accompany a real press.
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
    // Dismissed while the hold is still on, so the composer never got to release it. The dismissal
    // has to do so, or the keys typed meanwhile would stay held.
    app.model().dismiss();
    settle();
    EXPECT_FALSE(f.keyboardHold.holding);
}

TEST(CaptureEntry, aNotificationServerThatReadsMarkupGetsTheTextEscaped)
{
    AppFixture f;
    // "body-markup" is the capability by which a notification server declares that it reads the
    // body as markup. It is set before the start so that the program finds it whenever it asks.
    f.notificationServer.serverCapabilities = {"body", "body-markup"};
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://leave?text=%3Cb%3Ehi%3C%2Fb%3E"));
    settle();
    // Exactly one notification must exist before shown[0] is read; with an empty list the index
    // would be out of range.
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
    // The pause gives the wait a visible end: as soon as the command stops waiting it is refused,
    // and the refusal shows up as a notification.
    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://leave?text=Hi"));
    settle();
    // Twenty polls in one second are 50 ms apart. At 950 ms the limit is not reached, and the 100
    // ms added below bring the total to 1050 ms, just past it.
    f.clock.advance(std::chrono::milliseconds(950));
    settle();
    EXPECT_TRUE(f.notificationTexts().isEmpty()) << "still waiting for the launcher";
    f.clock.advance(std::chrono::milliseconds(100));
    settle();
    EXPECT_EQ(f.notificationTexts(), QStringList{paused}) << "gave up waiting after 20 polls";
}

// A leave saves its note as the composer would: a time the text only suggests is not taken as a
// reminder, since nobody accepted it. A new note offers it in the composer.
TEST(CaptureEntry, aLeaveSavesASuggestedTimeAsTextAndANewNoteOffersIt)
{
    const QString text = "Call Bob in 2 minutes";
    // Looks for a note with exactly this text. Cues with another kind of payload give null from
    // as() and are passed over. The cue is returned by value, so the result does not depend on the
    // list staying unchanged.
    const auto saved = [&](const AppCoordinator& app) -> std::optional<Continuation> {
        for (const Continuation& cue : app.model().cues().continuations())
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
    // The cue has the full sentence as its text but no reminder time, although "in 2 minutes"
    // could be read as one.
    EXPECT_EQ(saved(app)->noteReminderAt, std::nullopt);
    EXPECT_TRUE(f.notificationTexts().isEmpty()) << f.notificationTexts().join('\n').toStdString();

    // Counted after the leave has been saved and before the new note is sent, so an equal count at
    // the end shows that opening the composer stored nothing.
    const auto countBefore = app.model().cues().continuations().size();
    app.handleURL(QUrl("pinwell://new?text=Call%20Bob%20in%202%20minutes"));
    ASSERT_TRUE(test::spinUntil([&] { return app.model().drafts().noteDraft() == text; }));
    settle();
    EXPECT_EQ(app.model().state().kind(), NotchState::Kind::enteringNote);
    // The same words do yield a suggestion here. The missing reminder of the leave above therefore
    // comes from nobody accepting it, not from the time going unrecognized.
    EXPECT_EQ(app.model().naturalLanguageReminder().kind(),
              NaturalLanguageReminderResult::Kind::suggestion);
    EXPECT_EQ(app.model().cues().continuations().size(), countBefore);
}

namespace {

// The texts of the note cues, newest first.
QStringList noteTexts(const AppCoordinator& app)
{
    // Keeps the order of continuations() and leaves out cues that are not notes, so this list can
    // be shorter than the list of cues.
    QStringList texts;
    for (const Continuation& cue : app.model().cues().continuations())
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

    // The three links are sent without running the event loop in between, so the later ones arrive
    // while the first may still be in work.
    app.handleURL(QUrl("pinwell://leave?text=First"));
    app.handleURL(QUrl("pinwell://leave?text=Second"));
    app.handleURL(QUrl("pinwell://new?text=Third"));
    // The draft of the last link marks the end of the row: links are handled in the order sent, so
    // both leaves are done once "Third" is in the composer.
    ASSERT_TRUE(test::spinUntil([&] { return app.model().drafts().noteDraft() == "Third"; }))
        << f.notificationTexts().join('\n').toStdString();
    EXPECT_EQ(noteTexts(app), (QStringList{"Second", "First"}));
    EXPECT_TRUE(f.notificationTexts().isEmpty()) << f.notificationTexts().join('\n').toStdString();
}

// A note sent again under its identity: by a sender that missed the running copy's answer, or by
// a sender that became the running copy itself after the copy that stored the note was killed. It
// counts as saved and is stored once, also when another application is in front by then; it is
// never refused as a duplicate of itself.
TEST(CaptureEntry, aNoteSentAgainUnderItsIdentityCountsAsSavedOnce)
{
    struct Case {
        const char* name;
        // When true, the coordinator is destroyed and another one started on the same fixture
        // between the two sends.
        bool restarted;
        QString frontAgain;
    };
    const Case cases[] = {
        {"the same copy", false, "org.example.Editor"},
        {"the same copy, another application in front", false, "org.example.Other"},
        {"a new copy", true, "org.example.Editor"},
        {"a new copy, another application in front", true, "org.example.Other"},
    };
    const QUrl leave("pinwell://leave?text=Water%20the%20plants");
    for (const Case& c : cases) {
        AppFixture f;
        f.completeOnboarding();
        // A pointer, since a restart replaces the coordinator and a reference could not be moved
        // to the new one. The waiting lambdas capture the pointer by reference and so follow it.
        AppCoordinator* app = &f.started();
        ASSERT_TRUE(test::spinUntil([&] { return app->hasLoadedCues(); })) << c.name;
        f.bringToFront("org.example.Editor");
        // Both sends of a case share this identity. It is what tells a repeat from a second note
        // with the same text, which is refused as already waiting.
        const QUuid identity = QUuid::createUuid();
        // An optional keeps "not answered yet" apart from an empty reason, which is the answer for
        // a saved note.
        std::optional<QString> first;
        app->handleURL(leave, identity, [&](const QString& reason) { first = reason; });
        ASSERT_TRUE(test::spinUntil([&] { return first.has_value(); })) << c.name;
        EXPECT_EQ(*first, QString()) << c.name;
        if (c.restarted) {
            // The old coordinator has to be gone before the next one starts. The fixture and its
            // files stay, so the new copy can know the note only from what was stored.
            f.coordinator.reset();
            app = &f.started();
            ASSERT_TRUE(test::spinUntil([&] { return app->hasLoadedCues(); })) << c.name;
        }
        f.bringToFront(c.frontAgain, c.frontAgain.endsWith("Other") ? 4343 : 4242);

        std::optional<QString> again;
        app->handleURL(leave, identity, [&](const QString& reason) { again = reason; });
        ASSERT_TRUE(test::spinUntil([&] { return again.has_value(); })) << c.name;
        EXPECT_EQ(*again, QString()) << c.name;
        EXPECT_EQ(noteTexts(*app), QStringList{"Water the plants"}) << c.name;
        EXPECT_TRUE(f.notificationTexts().isEmpty())
            << c.name << ": " << f.notificationTexts().join('\n').toStdString();
        // The file is checked as well as the model: a list that shows one note would not prove
        // that the note was written only once.
        const auto stored = ContinuationStore::decode(f.readCueFile());
        ASSERT_TRUE(stored) << c.name;
        EXPECT_EQ(stored.value().cues.size(), 1) << c.name;
        // The sender's identity becomes the id of the stored cue, so it outlives the coordinator
        // that took the note.
        EXPECT_EQ(stored.value().cues.value(0).id, identity) << c.name;
    }
}

// Notes that scripts send together are saved together: one write of the cue file for all of
// them, each answered as saved, kept in the order they came. A note among them that cannot be
// saved (here the same note again) is refused alone, aloud.
TEST(CaptureEntry, notesSentTogetherAreWrittenTogether)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    f.bringToFront("org.example.Editor");
    ASSERT_TRUE(QDir().mkpath(f.dataFolder()));
    // Set up before the first link is sent, so that no write of the cue file goes uncounted.
    e2e::ReplacementCounter writes(f.dataFolder() + "/continuations-v1.json");

    // "Two" comes at index 1 and again at index 3. Each send gets a fresh identity, so the later
    // one is a different note with the same text and not a repeat of the first.
    const QStringList texts{"One", "Two", "Three", "Two", "Four"};
    // An empty answer means saved, so a slot that still waits needs another value. The list has
    // its full size from the start because each callback writes to its own index, in whatever
    // order the answers come.
    QStringList answers(texts.size(), "unanswered");
    for (qsizetype i = 0; i < texts.size(); ++i)
        app.handleURL(QUrl("pinwell://leave?text=" + texts[i]), QUuid::createUuid(),
                      [&answers, i](const QString& reason) { answers[i] = reason; });
    ASSERT_TRUE(test::spinUntil([&] { return !answers.contains("unanswered"); }))
        << answers.join('|').toStdString();
    const QString twice = "That cue is already waiting here. Your draft has been kept.";
    EXPECT_EQ(answers, (QStringList{"", "", "", twice, ""}));
    EXPECT_EQ(noteTexts(app), (QStringList{"Four", "Three", "Two", "One"}));
    // Four notes were saved and one was refused, yet the file was replaced once. A write for each
    // note would give 4.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(f.notificationTexts(), QStringList{"Note not saved: " + twice});
    settle();
    EXPECT_NE(app.model().displayState(), NotchDisplayState::expanded);
}

TEST(CaptureEntry, aLeaveWithTooLongANoteSaysWhyAndSavesNothing)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    f.bringToFront("org.example.Editor");

    const QString longest(PinwellLink::maximumTextLength, u'a');
    // Each text is one character over the limit. In the second link the earlier text "b" would
    // fit, so the refusal comes from the later one, which is too long even without its outer
    // spaces; the command there is also in capitals and followed by a slash.
    for (const QString& url :
         {"pinwell://leave?text=" + longest + "a",
          "pinwell://LEAVE/?text=b&text=%20" + longest + "a%20",
          "pinwell://new?text=" + longest + "a", "pinwell://library?text=" + longest + "a"})
        app.handleURL(QUrl(url));
    settle();
    // Four links give two messages: the two leaves are refused aloud, while "new" and "library"
    // say nothing.
    EXPECT_EQ(f.notificationTexts(),
              QStringList(2, "Note not saved: The note is longer than 2,000 characters."));
    EXPECT_TRUE(app.model().cues().continuations().isEmpty());
    EXPECT_NE(app.model().state().kind(), NotchState::Kind::enteringNote);

    // The limit itself is allowed: exactly maximumTextLength characters are saved, and one more is
    // refused.
    app.handleURL(QUrl("pinwell://leave?text=" + longest));
    ASSERT_TRUE(test::spinUntil([&] { return noteTexts(app) == QStringList{longest}; }));
}

// A script's note that was already waiting stays as a draft, and the person closes the pill.
// Later notes from scripts are saved beside it, and the draft is offered back afterwards; a
// draft that came from "new" does not stop them either.
TEST(CaptureEntry, aKeptDraftNobodyIsWritingNeverBlocksALaterLeave)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    f.bringToFront("org.example.Editor");

    app.handleURL(QUrl("pinwell://leave?text=Water%20the%20plants"));
    ASSERT_TRUE(test::spinUntil([&] { return noteTexts(app) == QStringList{"Water the plants"}; }));
    // Sent without an identity, so it counts as another note with the same text. It is refused and
    // its text stays behind as the draft.
    app.handleURL(QUrl("pinwell://leave?text=Water%20the%20plants"));
    ASSERT_TRUE(test::spinUntil([&] { return !f.notificationTexts().isEmpty(); }));
    EXPECT_EQ(f.notificationTexts(),
              QStringList{"Note not saved: That cue is already waiting here. Your draft has been "
                          "kept."});
    // Closes the pill but keeps the draft, which the check of noteDraft() at the end finds again.
    app.model().dismiss();

    app.handleURL(QUrl("pinwell://leave?text=Call%20the%20bank"));
    app.handleURL(QUrl("pinwell://new?text=Draft%20one"));
    app.handleURL(QUrl("pinwell://leave?text=Pay%20rent"));
    // "Pay rent" was sent last, so once it is saved the two links before it have been handled too.
    ASSERT_TRUE(test::spinUntil([&] { return noteTexts(app).contains("Pay rent"); }))
        << f.notificationTexts().join('\n').toStdString();
    EXPECT_EQ(noteTexts(app), (QStringList{"Pay rent", "Call the bank", "Water the plants"}));
    EXPECT_EQ(f.notificationTexts().size(), 1) << f.notificationTexts().join('\n').toStdString();
    settle();
    EXPECT_EQ(app.model().drafts().noteDraft(), "Water the plants")
        << "the kept draft is offered back";
    EXPECT_NE(app.model().displayState(), NotchDisplayState::expanded);
}

// The person is writing in the open composer: a script's note does not replace their words and
// is refused aloud; once they have closed the composer, the next one is saved.
TEST(CaptureEntry, aLeaveWaitsForNoOneButNeverTakesTheWordsOfAnOpenComposer)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    f.bringToFront("org.example.Editor");
    app.captureFromHotKey();
    ASSERT_TRUE(test::spinUntil(
        [&] { return app.model().state().kind() == NotchState::Kind::enteringNote; }));
    // Puts words into the draft as if they had been typed. The composer is already open, which is
    // what makes the next leave a refusal.
    app.model().drafts().setNoteDraft("My own words");

    app.handleURL(QUrl("pinwell://leave?text=Script%20note"));
    ASSERT_TRUE(test::spinUntil([&] { return !f.notificationTexts().isEmpty(); }));
    EXPECT_EQ(f.notificationTexts(),
              QStringList{"Note not saved: You are writing another note in Pinwell. It was kept."});
    EXPECT_EQ(app.model().drafts().noteDraft(), "My own words");
    EXPECT_TRUE(noteTexts(app).isEmpty());

    // From here the words are a kept draft that nobody is writing, so the same link that was just
    // refused is now saved.
    app.model().dismiss();
    app.handleURL(QUrl("pinwell://leave?text=Script%20note"));
    ASSERT_TRUE(test::spinUntil([&] { return noteTexts(app) == QStringList{"Script note"}; }));
    settle();
    // Saving the script's note must not cost the person their draft: the words are still there
    // afterwards.
    EXPECT_EQ(app.model().drafts().noteDraft(), "My own words");
}

// Text that reaches a cue through a command loses the control characters no cue may hold.
TEST(CaptureEntry, aLeaveSavesItsTextWithoutControlCharacters)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    f.bringToFront("org.example.Editor");
    // The text decodes to a, NUL, b, ESC, tab, c. NUL and ESC are dropped and the tab is kept,
    // which leaves "ab", a tab and "c".
    app.handleURL(QUrl("pinwell://leave?text=a%00b%1B%09c"));
    ASSERT_TRUE(test::spinUntil([&] { return noteTexts(app) == QStringList{"ab\tc"}; }))
        << noteTexts(app).join('|').toStdString();
    // Two control characters and a space leave nothing once cleaned, so the note is refused as
    // empty instead of being saved blank.
    app.handleURL(QUrl("pinwell://leave?text=%00%01%20"));
    settle();
    EXPECT_EQ(f.notificationTexts(), QStringList{"Note not saved: The note is empty."});
}

// A cue file merged by hand holds two cues with one identifier: both are kept, and the person
// is told.
TEST(CaptureEntry, cuesOfTheFileWithOneIdentifierAreKeptAndTold)
{
    AppFixture f;
    f.completeOnboarding();
    Continuation first;
    first.createdAt = f.clock.now().addSecs(-60);
    first.payload = ContinuationPayload::note("First");
    // The copy takes over the identifier of the first cue; only the payload is changed, so the
    // file holds two different notes under one id.
    Continuation second = first;
    second.payload = ContinuationPayload::note("Second");
    // Written before the start, because the clash has to be found while the file is loaded.
    f.writeCueFile(ContinuationStore::encode({first, second}, {}));
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    EXPECT_EQ(app.model().cues().continuations().size(), 2);
    EXPECT_EQ(app.model().cues().operationError(),
              "Some cues in your cue file had the identifier of another cue. Each now has one of "
              "its own, and none replaced another.");
}
