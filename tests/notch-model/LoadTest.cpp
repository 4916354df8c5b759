// The initial load: the cue list, the previews, the notch state and everything derived.
#include "ControllerFixture.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::controller;
using namespace std::chrono_literals;

namespace {

// Runs the initial load through the Controller fixture and checks what it publishes: the cue list,
// the previews, the reconciled reminders and the pill's state. Faults are placed on the cue store
// or the preview shelf before load() is called. A failed read of the cues or of the recently
// deleted ones sets operationError and stops before reminders are reconciled, while failing
// previews just come out empty and the load goes on. A place observed beforehand is evaluated
// again at the end, and a card already open is left alone.
TEST(InitialLoad, CuesArePublishedNewestFirstWithEqualDatesInStoredOrder)
{
    PreviewShelf previews;
    Controller t(true, &previews);
    // A larger second argument makes an older note, so 1 is published first and 300 last. The
    // twins share 100 and can be told apart by their position in the loaded list alone, where A
    // stands before B. The list is passed out of date order so that the sorting has work to do.
    const Continuation oldest = noteAt(editor, 300);
    const Continuation twinA = noteAt(editor, 100);
    const Continuation twinB = noteAt(editor, 100);
    const Continuation newest = noteAt(editor, 1);
    LinkPreviewSnapshot snapshot;
    snapshot.cueID = twinA.id;
    snapshot.originalURL = QStringLiteral("https://example.com/");
    previews.snapshots.insert(twinA.id, snapshot);
    const Continuation later = reminderNote(t.clock.now().addSecs(600));
    t.load({oldest, twinA, later, newest, twinB});

    QList<QUuid> ids;
    for (const Continuation& cue : t.model->cues().continuations())
        ids.append(cue.id);
    EXPECT_EQ(ids, (QList<QUuid>{newest.id, later.id, twinA.id, twinB.id, oldest.id}));
    EXPECT_EQ(t.model->previews().linkPreviews(), previews.snapshots);
    ASSERT_EQ(previews.loads.size(), 1);
    // The one preview load is handed all five cues, although a single one of them has a snapshot.
    EXPECT_EQ(previews.loads.first().value().size(), 5) << "the load as it came";
    EXPECT_EQ(t.reminders.reconciled.size(), 1);
    // No place has been observed, so there is nothing to wake for.
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Sleeping{true}});
    EXPECT_EQ(t.model->cues().operationError(), std::nullopt);
    EXPECT_TRUE(t.model->cues().cuesLoaded());
    EXPECT_EQ(t.clock.activeTimerCount(), 1) << "the snooze wake for the later note";
}

TEST(InitialLoad, EndsWithARefreshOfThePlaceInFront)
{
    Controller t;
    const Continuation cue = noteAt(editor);
    // Observed while the list is still empty, so this cannot wake anything yet. The peek seen
    // below has to come from the refresh that follows the load.
    t.observe(editor);
    t.load({cue});
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Reminder{cue.id}});
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
}

TEST(InitialLoad, AFailedLoadReportsItAndTouchesNothingElse)
{
    PreviewShelf previews;
    Controller t(true, &previews);
    t.store.loadError = StorageError(FileError{FileError::Code::readNoPermission, "cues.json"});
    t.load({noteAt(editor)});
    ASSERT_TRUE(t.model->cues().operationError().has_value());
    EXPECT_TRUE(
        t.model->cues().operationError()->english().startsWith("Your cues could not be loaded: "));
    // A message longer than its opening words carries a reason after them; the wording of the
    // reason is left open.
    EXPECT_GT(t.model->cues().operationError()->english().size(),
              QString("Your cues could not be loaded: ").size());
    EXPECT_TRUE(t.model->cues().continuations().isEmpty());
    // The preview shelf is not even asked, as there is no list to load previews for.
    EXPECT_TRUE(previews.loads.isEmpty());
    EXPECT_TRUE(t.reminders.reconciled.isEmpty());
}

// A person reading German reads the whole message in German: the sentence is one template whose
// "{0}" holds the reason, and both come from the catalogs.
TEST(InitialLoad, AFailedLoadReadsWhollyInThePersonsLanguage)
{
    Controller t;
    const auto defaults = platform::UserDefaults::inMemory();
    // Both the system languages and the selection are fixed to German, so the result does not
    // depend on the machine that runs the test.
    LanguageStore german(*defaults, SystemLanguagePreferences::fixed({"de-DE"}, "de-DE"));
    german.setSelection(AppLanguage::de);
    t.translate = [&german](const QString& english) { return german.lookup(english); };
    t.store.loadError = StorageError(FileError{FileError::Code::readNoPermission, "cues.json"});
    t.load({noteAt(editor)});
    ASSERT_TRUE(t.model->cues().operationError());
    EXPECT_EQ(t.model->cues().operationError()->text(german),
              QStringLiteral("Hinweise nicht geladen: Die Datei konnte nicht geöffnet werden, "
                             "weil du keine Berechtigung hast, sie anzusehen."));
    EXPECT_FALSE(t.model->cues().cuesLoaded()) << "the failure is known by its kind, not its words";
}

TEST(InitialLoad, AFailedRecentlyDeletedReadKeepsTheCuesAndStops)
{
    Controller t;
    const RecentlyDeletedCue gone{noteAt(editor), t.clock.now()};
    t.store.deleted = {gone};
    // The cues themselves can still be read, so they are published even though the load then stops
    // with the same message as a failed cue read.
    t.store.deletedError = StorageError(FileError{FileError::Code::readFailed, "cues.json"});
    t.load({noteAt(editor)});
    EXPECT_EQ(t.model->cues().continuations().size(), 1);
    ASSERT_TRUE(t.model->cues().operationError().has_value());
    EXPECT_TRUE(
        t.model->cues().operationError()->english().startsWith("Your cues could not be loaded: "));
    EXPECT_TRUE(t.reminders.reconciled.isEmpty());

    // The test does not clear deletedError in between, so this load relies on the error having
    // applied to the first one alone. It shows that a later load recovers the recently deleted
    // cues.
    t.load({noteAt(editor)});
    EXPECT_EQ(t.model->cues().recentlyDeletedCues(), QList<RecentlyDeletedCue>{gone});
}

TEST(InitialLoad, FailingPreviewsAreEmptyAndTheLoadGoesOn)
{
    PreviewShelf previews;
    Controller t(true, &previews);
    // The controller got a pointer to this shelf, so an error set after construction still takes
    // effect, provided it is set before load().
    previews.loadError = FileError{FileError::Code::readCorruptFile, "previews"};
    t.load({noteAt(editor)});
    EXPECT_TRUE(t.model->previews().linkPreviews().isEmpty());
    EXPECT_EQ(t.model->cues().continuations().size(), 1);
    EXPECT_EQ(t.reminders.reconciled.size(), 1);
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Sleeping{true}});
}

TEST(InitialLoad, AnOpenCardKeepsItsState)
{
    Controller t;
    const Continuation shown = noteAt(editor);
    // The shown note is not among the loaded ones. The load must neither close its card nor put
    // the state back to sleeping because the id is missing from the new list.
    t.model->pillWaking().showReminder(shown);
    t.load({noteAt(editor, 5)});
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Reminder{shown.id}});
}

} // namespace
