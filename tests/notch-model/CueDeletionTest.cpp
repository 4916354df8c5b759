// Deleting a cue, deleting all cue data, Undo and the countdown of the deletion bar.
#include "CueTestModel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using Call = FlakyRepository::Call;
using namespace std::chrono_literals;

namespace {

// Goes through the mutation queue, so the deletion runs after changes queued earlier. Success is
// not checked here, because one test uses it with a repository that refuses.
void deleteEverything(CueTestModel& t)
{
    NotchViewModel* model = t.model.get();
    t.model->cues().enqueueMutation([model] { return model->cues().deleteAllCueData(); });
    t.drain();
}

// A link cue whose preview was fetched and stored.
Continuation linkWithPreview(CueTestModel& t, const QString& address)
{
    // The page has to be in place before the fetch starts, under the exact address the cue links
    // to.
    t.fetcher->pages.insert(
        address,
        LinkPreviewContent{QStringLiteral("Title"), address, {}, {}, QStringLiteral("Site"), {}});
    const Continuation cue = t.seed(link(address, utc(2026, 1, 5, 8, 0)));
    t.model->previews().fetchLinkPreview(cue.id);
    // The fetch is waited for until its snapshot shows in the model, so callers can read the
    // preview straight away.
    EXPECT_TRUE(spinUntil([&] { return t.model->previews().linkPreviews().contains(cue.id); }));
    return cue;
}

} // namespace

TEST(CueDeletion, aDeletedCueMovesToRecentlyDeletedWithItsPreviewKeptForUndo)
{
    CueTestModel t;
    const Continuation cue = linkWithPreview(t, "https://example.com/a");
    const LinkPreviewSnapshot preview = t.model->previews().linkPreviews().value(cue.id);
    // Gives the cue a visit entry, so the later check that it is gone has something to prove.
    t.model->waking().registerPresent(cue.id);
    // The revision is only compared for change; its value carries no meaning here.
    const QUuid revision = t.model->cues().deletionAnimationRevision();
    t.deleteCue(cue.id);

    EXPECT_EQ(t.listed(cue.id), nullptr);
    EXPECT_TRUE(t.repository.stored().isEmpty());
    ASSERT_EQ(t.model->cues().recentlyDeletedCues().size(), 1);
    EXPECT_EQ(t.model->cues().recentlyDeletedCues()[0].cue, cue);
    EXPECT_EQ(t.model->cues().recentlyDeletedCues()[0].deletedAt, t.now());
    // The preview travels with the cue in the Undo record, because the deletion removes it from
    // both the model and the preview store, as checked below.
    EXPECT_EQ(t.model->cues().deletedCueUndo(), (DeletedCueUndo{cue, preview}));
    EXPECT_TRUE(t.model->cues().canUndoCueDeletion());
    EXPECT_TRUE(t.model->cues().isDeletionFeedbackVisible());
    EXPECT_EQ(t.model->cues().deletionFeedbackCountdown().duration, 6.0);
    EXPECT_NE(t.model->cues().deletionAnimationRevision(), revision);
    EXPECT_FALSE(t.model->previews().linkPreviews().contains(cue.id));
    EXPECT_FALSE(t.previewStore.snapshots.contains(cue.id));
    EXPECT_FALSE(t.model->waking().visits().visit(cue.id));
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
    EXPECT_EQ(t.model->cues().operationError(), std::nullopt);
}

TEST(CueDeletion, aRefusedDeletionKeepsTheCueAndTheEarlierUndo)
{
    CueTestModel t;
    const Continuation first = t.seed(note("First", utc(2026, 1, 5, 8, 0)));
    const Continuation second = t.seed(note("Second", utc(2026, 1, 5, 8, 1)));
    t.deleteCue(first.id);
    // The first deletion succeeded and left an Undo offer; only the second meets the refusal.
    t.repository.failing.insert(Call::moveToRecentlyDeleted);
    t.deleteCue(second.id);

    // The four characters cut off are the length of the closing " {0}", so only the sentence is
    // compared and the reason may be worded freely.
    EXPECT_TRUE(
        shownError(t.model->cues())
            ->startsWith(
                looked("Pinwell could not delete this cue. It is still saved. {0}").chopped(4)));
    EXPECT_TRUE(t.listed(second.id));
    // A failed deletion must not replace the offer, or the first cue could no longer be brought
    // back with Undo.
    EXPECT_EQ(t.model->cues().deletedCueUndo()->cue, first);
    EXPECT_EQ(t.model->cues().recentlyDeletedCues().size(), 1);
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
}

TEST(CueDeletion, aCueTheFileDoesNotHoldIsReportedNotDeleted)
{
    CueTestModel t;
    const QUuid missing = QUuid::createUuid();
    t.deleteCue(missing);
    // With Recently Deleted the cue must be found to be moved, so an unknown id is an error that
    // carries the repository's reason. Plain storage, in the next test, accepts the same request.
    EXPECT_EQ(shownError(t.model->cues()),
              lookedMessage("Pinwell could not delete this cue. It is still saved. {0}",
                            RepositoryError::continuationNotFound(missing).message()));
    EXPECT_FALSE(t.model->cues().canUndoCueDeletion());
}

TEST(CueDeletion, withoutRecentlyDeletedAListedCueCanBeUndoneAndAnUnlistedOneGoesSilently)
{
    CueTestModel t(CueTestModel::Storage::plain);
    const QUuid unlisted = QUuid::createUuid();
    const QUuid revision = t.model->cues().deletionAnimationRevision();
    t.deleteCue(unlisted);
    // The deletion counts as done, but there is no cue to put in an Undo record, so neither an
    // offer nor the bar appears. The animation revision changes all the same.
    EXPECT_EQ(t.model->cues().operationError(), std::nullopt);
    EXPECT_FALSE(t.model->cues().canUndoCueDeletion());
    EXPECT_FALSE(t.model->cues().isDeletionFeedbackVisible());
    EXPECT_NE(t.model->cues().deletionAnimationRevision(), revision);

    const Continuation cue = t.seed(note("Gone", utc(2026, 1, 5, 8, 0)));
    t.deleteCue(cue.id);
    EXPECT_EQ(t.listed(cue.id), nullptr);
    // This storage has no Recently Deleted, so the offer rests on the copy the model took from its
    // own list.
    EXPECT_TRUE(t.model->cues().recentlyDeletedCues().isEmpty());
    EXPECT_TRUE(t.model->cues().canUndoCueDeletion());
    EXPECT_TRUE(t.model->cues().isDeletionFeedbackVisible());
}

TEST(CueDeletion, recentlyDeletedKeepsThirtyDaysNewestFirst)
{
    CueTestModel t;
    const Continuation a = t.seed(note("a", utc(2026, 1, 5, 8, 0)));
    const Continuation b = t.seed(note("b", utc(2026, 1, 5, 8, 1)));
    const Continuation c = t.seed(note("c", utc(2026, 1, 5, 8, 2)));
    t.deleteCue(a.id);
    // The days from the first deletion: a at 0, b at 1, c at 30. When c is deleted, a is exactly
    // 30 days old and already dropped, while b is 29 days old and stays.
    t.advance(24h);
    t.deleteCue(b.id);
    t.advance(29 * 24h);
    t.deleteCue(c.id);

    QList<QUuid> listed;
    for (const RecentlyDeletedCue& entry : t.model->cues().recentlyDeletedCues())
        listed.append(entry.id());
    EXPECT_EQ(listed, (QList<QUuid>{c.id, b.id}));
}

TEST(CueDeletion, aPreviewThatCannotBeRemovedIsReportedAndTheRestStillHappens)
{
    CueTestModel t;
    const Continuation cue = linkWithPreview(t, "https://example.com/a");
    t.model->waking().registerPresent(cue.id);
    // The cue itself can still be deleted; only the step that follows, removing its preview,
    // fails. The error must not stop the remaining cleanup: the visit is forgotten and the bar
    // still shows.
    t.previewStore.failRemovals = true;
    t.deleteCue(cue.id);
    EXPECT_EQ(t.model->cues().operationError(),
              "The cue was deleted, but its saved preview could not be "
              "removed. Try deleting saved data again.");
    EXPECT_EQ(t.listed(cue.id), nullptr);
    EXPECT_FALSE(t.model->waking().visits().visit(cue.id));
    EXPECT_TRUE(t.model->cues().isDeletionFeedbackVisible());
}

TEST(CueDeletion, deletingAllDataLeavesNothingAboutPastCues)
{
    CueTestModel t;
    t.preferences->setSystemNotifications(true);
    const Continuation kept = linkWithPreview(t, "https://example.com/a");
    Continuation timed = note("Pay the rent", utc(2026, 1, 5, 7, 0));
    // Due and completed in the past, so this cue contributes reminder state as well as an entry in
    // the list.
    timed.noteReminderAt = utc(2026, 1, 5, 8, 0);
    timed.completedAt = utc(2026, 1, 5, 8, 30);
    t.seed(timed);
    t.model->cues().markWaiting(timed.id); // the reminder is marked as having peeked
    // Leaves a Recently Deleted entry and an Undo offer, both of which still hold a cue's text and
    // have to go as well.
    const Continuation gone = t.seed(note("Old", utc(2026, 1, 5, 6, 0)));
    t.deleteCue(gone.id);
    t.preferences->setLocalCompletionHistory(QByteArray("learnt phrases"));
    // These identifiers belong to no cue of the test, so removing notifications cue by cue would
    // leave them behind.
    t.center.pendingList = {{"a-pending-request", {}, platform::TimeIntervalTrigger{60}}};
    t.center.deliveredList = {
        {{"a-shown-notification", {}, platform::TimeIntervalTrigger{1}}, t.now()}};
    // A fetch still running.
    const Continuation fetching = t.seed(link("https://example.com/b", utc(2026, 1, 5, 8, 3)));
    // With the gate held, the fetch is still under way when everything is deleted.
    t.fetcher->gate.hold();
    t.model->previews().fetchLinkPreview(fetching.id);
    t.drain();
    // Without these two checks the matching ones after the deletion could pass on state that was
    // never there.
    ASSERT_FALSE(t.model->waking().timedPeekKeys().isEmpty());
    ASSERT_FALSE(t.reconcilingService->deliveryLedger().isEmpty());

    deleteEverything(t);

    EXPECT_TRUE(t.repository.stored().isEmpty());
    EXPECT_TRUE(t.model->cues().continuations().isEmpty());
    EXPECT_TRUE(t.model->cues().recentlyDeletedCues().isEmpty());
    EXPECT_TRUE(t.model->previews().linkPreviews().isEmpty());
    EXPECT_TRUE(t.previewStore.snapshots.isEmpty());
    EXPECT_TRUE(t.model->previews().fetchingPreviewIDs().isEmpty());
    EXPECT_FALSE(t.model->cues().canUndoCueDeletion());
    EXPECT_EQ(t.model->cues().deletedCueUndo(), std::nullopt);
    EXPECT_FALSE(t.model->cues().isDeletionFeedbackVisible());
    EXPECT_TRUE(t.model->presentedCueIDs().isEmpty());
    EXPECT_EQ(t.model->reminder(), std::nullopt);
    EXPECT_TRUE(t.model->waking().visits().visits().isEmpty());
    EXPECT_TRUE(t.center.pendingList.empty());
    EXPECT_TRUE(t.center.deliveredList.empty());
    EXPECT_TRUE(t.reconcilingService->deliveryLedger().isEmpty());
    EXPECT_TRUE(t.model->waking().timedPeekKeys().isEmpty());
    EXPECT_FALSE(t.defaults->contains("sandbox.localCompletion.history"));
    EXPECT_EQ(t.model->state().kind(), NotchState::Kind::sleeping);

    // The held answer arrives only now, after the deletion. It must bring back neither a preview
    // nor a message about a cue that no longer exists.
    t.fetcher->gate.release();
    t.drain();
    EXPECT_TRUE(t.model->previews().linkPreviews().isEmpty());
    EXPECT_TRUE(t.model->previews().previewMessages().isEmpty());
    Q_UNUSED(kept);
}

TEST(CueDeletion, aRefusedDeleteAllChangesNothing)
{
    CueTestModel t;
    const Continuation first = t.seed(note("First", utc(2026, 1, 5, 8, 0)));
    const Continuation second = t.seed(note("Second", utc(2026, 1, 5, 8, 1)));
    // Sets up one of each thing a deletion of all data would clear: a Recently Deleted entry with
    // its Undo offer, a listed cue and, below, a pending notification. All must survive, so the
    // repository has to agree before anything else is cleared.
    t.deleteCue(first.id);
    t.center.pendingList = {{"a-pending-request", {}, platform::TimeIntervalTrigger{60}}};
    t.repository.failing.insert(Call::removeAll);
    deleteEverything(t);

    EXPECT_TRUE(
        shownError(t.model->cues())
            ->startsWith(looked("Pinwell could not delete its saved data. Nothing was removed. {0}")
                             .chopped(4)));
    EXPECT_TRUE(t.listed(second.id));
    EXPECT_EQ(t.repository.stored().size(), 1);
    EXPECT_EQ(t.model->cues().recentlyDeletedCues().size(), 1);
    EXPECT_TRUE(t.model->cues().canUndoCueDeletion());
    EXPECT_EQ(t.center.pendingList.size(), 1u);
}

TEST(CueUndo, undoBringsTheCueBackWithItsPreview)
{
    CueTestModel t;
    const Continuation cue = linkWithPreview(t, "https://example.com/a");
    const LinkPreviewSnapshot preview = t.model->previews().linkPreviews().value(cue.id);
    t.deleteCue(cue.id);
    // The busy mark is set at once, before the queued restore runs, so other actions can already
    // see that the cue is in use.
    t.model->cues().undoLastDeletion();
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().contains(cue.id));
    t.drain();

    ASSERT_TRUE(t.listed(cue.id));
    EXPECT_EQ(t.repository.stored().size(), 1);
    EXPECT_TRUE(t.model->cues().recentlyDeletedCues().isEmpty());
    EXPECT_FALSE(t.model->cues().canUndoCueDeletion());
    // A successful Undo uses up the offer and hides the bar with it.
    EXPECT_EQ(t.model->cues().deletedCueUndo(), std::nullopt);
    EXPECT_FALSE(t.model->cues().isDeletionFeedbackVisible());
    // Both copies must equal the snapshot taken before the deletion: the one in the model and the
    // one in the preview store.
    EXPECT_EQ(t.model->previews().linkPreviews().value(cue.id), preview);
    EXPECT_EQ(t.previewStore.snapshots.value(cue.id), preview);
    EXPECT_TRUE(t.model->waking().visits().visit(cue.id)->presented);
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
}

TEST(CueUndo, undoRestoresTheCueDeletedLast)
{
    CueTestModel t;
    const Continuation first = t.seed(note("First", utc(2026, 1, 5, 8, 0)));
    const Continuation second = t.seed(note("Second", utc(2026, 1, 5, 8, 1)));
    t.deleteCue(first.id);
    // There is a single Undo record, and this deletion replaces the one for the first cue. Undo is
    // therefore not a stack: a second call has nothing to restore.
    t.deleteCue(second.id);
    t.model->cues().undoLastDeletion();
    t.drain();
    EXPECT_TRUE(t.listed(second.id));
    EXPECT_EQ(t.listed(first.id), nullptr);
    // Nothing is left to undo.
    t.model->cues().undoLastDeletion();
    t.drain();
    EXPECT_EQ(t.listed(first.id), nullptr);
}

TEST(CueUndo, undoNeverOverwritesAndKeepsTheOfferWhenItCannotRestore)
{
    struct Case {
        const char* name;
        // Runs between the deletion and Undo and creates the obstacle the case is about.
        std::function<void(CueTestModel&, const Continuation&)> meanwhile;
        QString error;
    };
    const QList<Case> cases = {
        {"the cue is listed again",
         [](CueTestModel& t, const Continuation& cue) { t.model->cues().upsertContinuation(cue); },
         looked("This cue already exists. Nothing was overwritten.")},
        {"the repository refuses",
         [](CueTestModel& t, const Continuation&) {
             t.repository.failing.insert(Call::restoreDeleted);
         },
         looked("Pinwell could not restore this cue. You can try Undo again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CueTestModel t;
        const Continuation cue = t.seed(note("Back", utc(2026, 1, 5, 8, 0)));
        t.deleteCue(cue.id);
        c.meanwhile(t, cue);
        t.model->cues().undoLastDeletion();
        t.drain();
        EXPECT_EQ(shownError(t.model->cues()), c.error);
        // The offer, with the same cue, has to outlast the failure, since it is what a second
        // attempt works from. The busy mark must be cleared too, because Undo ignores a busy cue.
        EXPECT_TRUE(t.model->cues().canUndoCueDeletion());
        EXPECT_EQ(t.model->cues().deletedCueUndo()->cue, cue);
        EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
    }
}

TEST(CueUndo, withoutRecentlyDeletedUndoSavesAgainAndRespectsAMatchingCue)
{
    CueTestModel t(CueTestModel::Storage::plain);
    const Continuation cue = t.seed(note("Back", utc(2026, 1, 5, 8, 0)));
    t.deleteCue(cue.id);
    // The user left the same note here again meanwhile.
    Continuation again = cue;
    // A new id with the same text and place: the match is made on what the cue says and where it
    // was left, so a comparison of ids alone would miss it.
    again.id = QUuid::createUuid();
    t.seed(again);
    t.model->cues().undoLastDeletion();
    t.drain();
    EXPECT_EQ(shownError(t.model->cues()),
              looked("A matching cue already exists. The deleted cue is kept for Undo."));
    EXPECT_TRUE(t.model->cues().canUndoCueDeletion());

    // A separate model without the matching cue, to show that the refusal came from the match and
    // that Undo otherwise works on this storage.
    CueTestModel fresh(CueTestModel::Storage::plain);
    const Continuation other = fresh.seed(note("Back", utc(2026, 1, 5, 8, 0)));
    fresh.deleteCue(other.id);
    fresh.model->cues().undoLastDeletion();
    fresh.drain();
    EXPECT_TRUE(fresh.listed(other.id));
    EXPECT_FALSE(fresh.model->cues().canUndoCueDeletion());
}

TEST(CueUndo, aReminderThatCameDueWhileDeletedComesBackReturned)
{
    CueTestModel t;
    Continuation timed = note("Pay the rent", utc(2026, 1, 5, 7, 0));
    timed.noteReminderAt = utc(2026, 1, 5, 10, 0);
    t.seed(timed);
    t.deleteCue(timed.id);
    // The clock passes the reminder time while the cue is deleted, so the reminder has no listed
    // cue to return.
    t.advance(2h);
    t.model->cues().undoLastDeletion();
    t.drain();
    ASSERT_TRUE(t.listed(timed.id));
    // Undo makes up for the missed reminder. The return is stamped with the clock's time at Undo,
    // and the delivery key is recorded, so the reminder counts as having peeked.
    EXPECT_EQ(t.listed(timed.id)->returnedAt, t.now());
    EXPECT_TRUE(t.model->waking().timedPeekKeys().contains(*ReminderReport::deliveryKey(timed)));
}

TEST(CueUndo, aBusyCueIsNotUndone)
{
    CueTestModel t;
    const Continuation cue = t.seed(note("Back", utc(2026, 1, 5, 8, 0)));
    t.deleteCue(cue.id);
    // The mark is set after the deletion, as if another operation were using this id. Undo then
    // does nothing, and its offer stays for later.
    t.model->cues().markBusy(cue.id);
    t.model->cues().undoLastDeletion();
    t.drain();
    EXPECT_EQ(t.listed(cue.id), nullptr);
    EXPECT_TRUE(t.model->cues().canUndoCueDeletion());
}

TEST(DeletionFeedback, theBarHidesWhenItsTimeIsUp)
{
    CueTestModel t;
    const Continuation cue = t.seed(note("Gone", utc(2026, 1, 5, 8, 0)));
    t.deleteCue(cue.id);
    ASSERT_TRUE(t.model->cues().isDeletionFeedbackVisible());
    // The countdown lasts 6 seconds: after 5.9 the bar is still up, and the last 0.1 ends it.
    // Checking both sides catches a bar that hides too early as well as one that stays.
    t.advance(5900ms);
    EXPECT_TRUE(t.model->cues().isDeletionFeedbackVisible());
    t.advance(100ms);
    EXPECT_FALSE(t.model->cues().isDeletionFeedbackVisible());
    // Hiding the bar keeps the Undo offer.
    EXPECT_TRUE(t.model->cues().canUndoCueDeletion());
}

TEST(DeletionFeedback, holdsPauseTheCountdownUntilTheLastOneEnds)
{
    CueTestModel t;
    const Continuation cue = t.seed(note("Gone", utc(2026, 1, 5, 8, 0)));
    t.deleteCue(cue.id);
    // Two of the six seconds are used before the first hold, so four remain.
    t.advance(2s);
    t.model->cues().setDeletionFeedbackHold(DeletionFeedbackHold::hover, true);
    t.model->cues().setDeletionFeedbackHold(DeletionFeedbackHold::keyboard, true);
    // The holds overlap. Ending the hover leaves the keyboard hold in force, so the countdown
    // stays paused through the whole minute that follows.
    t.model->cues().setDeletionFeedbackHold(DeletionFeedbackHold::hover, false);
    t.advance(60s);
    EXPECT_TRUE(t.model->cues().isDeletionFeedbackVisible());
    EXPECT_FALSE(t.model->cues().deletionFeedbackCountdown().isRunning());
    // Compared with a tolerance, because the remaining time is worked out in floating point from
    // the time that has passed.
    EXPECT_NEAR(t.model->cues().deletionFeedbackCountdown().remaining, 4.0, 1e-6);

    t.model->cues().setDeletionFeedbackHold(DeletionFeedbackHold::keyboard, false);
    // The countdown continues from the four seconds left instead of starting again: 3.9 is not
    // enough, and 0.1 more ends it.
    t.advance(3900ms);
    EXPECT_TRUE(t.model->cues().isDeletionFeedbackVisible());
    t.advance(100ms);
    EXPECT_FALSE(t.model->cues().isDeletionFeedbackVisible());

    // Holds are ignored while no bar shows.
    t.model->cues().setDeletionFeedbackHold(DeletionFeedbackHold::hover, true);
    // Had the hold set above been remembered, this deletion's countdown would start paused and its
    // bar would stay up with nothing to release it.
    const Continuation next = t.seed(note("Next", utc(2026, 1, 5, 8, 1)));
    t.deleteCue(next.id);
    EXPECT_TRUE(t.model->cues().deletionFeedbackCountdown().isRunning());
}

TEST(DeletionFeedback, aSecondDeletionRestartsTheCountdownAndKeepsTheHolds)
{
    CueTestModel t;
    const Continuation first = t.seed(note("First", utc(2026, 1, 5, 8, 0)));
    const Continuation second = t.seed(note("Second", utc(2026, 1, 5, 8, 1)));
    t.deleteCue(first.id);
    t.advance(3s);
    t.model->cues().setDeletionFeedbackHold(DeletionFeedbackHold::hover, true);
    t.deleteCue(second.id);
    EXPECT_FALSE(t.model->cues().deletionFeedbackCountdown().isRunning());
    // The full six seconds are back, not the three left from the first deletion. The hover hold
    // still applies, so they do not start to run until it ends.
    EXPECT_EQ(t.model->cues().deletionFeedbackCountdown().remaining, 6.0);
    t.model->cues().setDeletionFeedbackHold(DeletionFeedbackHold::hover, false);
    t.advance(5900ms);
    EXPECT_TRUE(t.model->cues().isDeletionFeedbackVisible());
    t.advance(100ms);
    EXPECT_FALSE(t.model->cues().isDeletionFeedbackVisible());
}

TEST(DeletionFeedback, aNegativeTimeShowsTheShortestCountdownAndEndsAtOnce)
{
    CueTestModel t;
    const Continuation cue = t.seed(note("Gone", utc(2026, 1, 5, 8, 0)));
    t.deleteCue(cue.id);
    // The time is clamped in two ways: -3 gives a duration of 0.001, which keeps it above zero,
    // and a remaining time of 0.
    t.model->cues().showDeletionFeedback(-3);
    EXPECT_EQ(t.model->cues().deletionFeedbackCountdown().duration, 0.001);
    EXPECT_EQ(t.model->cues().deletionFeedbackCountdown().remaining, 0.0);
    // No time passes, but this lets the timer that is already due run and hide the bar.
    t.advance(0ms);
    EXPECT_FALSE(t.model->cues().isDeletionFeedbackVisible());

    // Without anything to undo no bar shows.
    deleteEverything(t);
    // Deleting all data took away the Undo offer, so even an ordinary six seconds shows no bar.
    t.model->cues().showDeletionFeedback(6);
    EXPECT_FALSE(t.model->cues().isDeletionFeedbackVisible());
}

TEST(CueDeletion, deletingAllDataForgetsACueWaitingForRetry)
{
    CueTestModel t;
    // The failed save leaves the note's text in the model, kept for a retry, although the
    // repository never stored it. A deletion that looked only at stored cues would miss it.
    t.repository.failing.insert(Call::save);
    t.model->openComposer(planEditorPlace(), false);
    t.model->drafts().setNoteDraft("Private note");
    t.model->saveNoteDraft();
    t.model->openComposer(planEditorPlace(), false); // the composer moved on before the save ran
    t.drain();
    // Both the kept draft and its retry action must exist first, or the checks after the deletion
    // would prove nothing.
    ASSERT_TRUE(t.model->saving().failedSave());
    ASSERT_TRUE(t.model->saving().retryFailedSaveAction());

    // Saving works again from here, so a retry that ran after all would put the note in the
    // repository, which has to be empty at the end.
    t.repository.failing.clear();
    NotchViewModel* model = t.model.get();
    t.model->cues().enqueueMutation([model] { return model->cues().deleteAllCueData(); });
    t.drain();

    EXPECT_EQ(t.model->saving().failedSave(), std::nullopt);
    EXPECT_FALSE(t.model->saving().retryFailedSaveAction());
    EXPECT_TRUE(t.repository.stored().isEmpty());
}
