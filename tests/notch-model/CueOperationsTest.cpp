// The cue operations built alone, with a recorder in the pill's place: what each command asks the
// pill to follow, and in which order.
#include "Pinwell/notch-model/CueOperations.h"
#include "ControllerFixture.h"
#include "CueTestModel.h"
#include "Pinwell/notch-model/CueFollowUps.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

// Records every follow-up as one line, e.g. "left <id>"; holds one link preview per cue.
class RecordedFollowUps final : public CueFollowUps {
public:
    // Lines land here in call order, so one list comparison checks both which follow-ups came and
    // their sequence.
    QStringList log;
    QHash<QUuid, LinkPreviewSnapshot> previews;

    // The lines without the end of the queued work and the new wake times, which follow every
    // command.
    QStringList events() const
    {
        // Filtering works on a copy, so `log` stays whole for the tests that look at the removed
        // lines too. A log of "rewritten X", "times", "work ended" comes back as just "rewritten
        // X".
        QStringList kept = log;
        kept.removeAll(QStringLiteral("work ended"));
        kept.removeAll(QStringLiteral("times"));
        return kept;
    }

    void cueWorkEnded() override { log.append(QStringLiteral("work ended")); }
    void cueTimesChanged() override { log.append(QStringLiteral("times")); }
    void cueRewritten(const Continuation& cue) override { add("rewritten", cue.id); }
    void cueLeftWoken(const QUuid& cueID) override { add("left", cueID); }
    void cuePresent(const QUuid& cueID) override { add("present", cueID); }
    void forgetVisits(const QSet<QUuid>& cueIDs) override
    {
        // QSet has no fixed iteration order. The sequences compared below involve one cue per
        // test; with two ids in a set, the order of these lines could differ between runs.
        for (const QUuid& id : cueIDs)
            add("forget visit", id);
    }
    void acknowledgeDueReminder(const Continuation& cue) override { add("acknowledged", cue.id); }
    QCoro::Task<void> rescheduleCueReminder(Continuation cue) override
    {
        // A QCoro::Task starts running when it is called, so the line is logged at the moment of
        // the call and not when the caller gets round to awaiting it.
        add("rescheduled", cue.id);
        co_return;
    }
    QCoro::Task<void> reconcileReminders() override
    {
        log.append(QStringLiteral("reconciled"));
        co_return;
    }
    void pendingCuesChanged() override { log.append(QStringLiteral("pending")); }
    std::optional<LinkPreviewSnapshot> linkPreviewOf(const QUuid& cueID) const override
    {
        // The iterator check keeps "no preview held" apart from "an empty preview": value() would
        // return a default snapshot for an unknown cue.
        const auto found = previews.constFind(cueID);
        return found == previews.constEnd() ? std::nullopt : std::optional(*found);
    }
    void linkPreviewRestored(const QUuid& cueID, const LinkPreviewSnapshot& preview) override
    {
        // The snapshot is kept as well as logged, so a test can check that the same preview came
        // back and not merely that the call was made.
        previews.insert(cueID, preview);
        add("preview restored", cueID);
    }
    void cuesDeleted(const QSet<QUuid>& cueIDs) override
    {
        for (const QUuid& id : cueIDs) {
            // From here on linkPreviewOf returns nullopt for this cue. A deletion that wants to
            // offer the preview for undo therefore has to ask for it before it makes this call.
            previews.remove(id);
            add("deleted", id);
        }
    }
    void linkPreviewsCleared() override
    {
        previews.clear();
        log.append(QStringLiteral("previews cleared"));
    }
    void allCueDataDeleted() override { log.append(QStringLiteral("all deleted")); }

private:
    void add(const char* what, const QUuid& id)
    {
        log.append(QStringLiteral("%1 %2").arg(QLatin1String(what), id.toString()));
    }
};

// Builds the same text as RecordedFollowUps::add. The two formats must change together, or the
// expected lines stop matching the log.
QString line(const char* what, const QUuid& id)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(what), id.toString());
}

// Members are built in declaration order after the FakeSettings base, so the clock, preferences,
// store and recorder exist before `cues` is given them. Keep `cues` last.
struct Operations : FakeSettings {
    controller::CueStore store;
    controller::PlainNotifications notifications;
    SilentContentAccess content;
    RecordedFollowUps pill;
    std::unique_ptr<CueOperations> cues;

    // The time handed to the base is 09:00 UTC on 5 January 2026. The cues in these tests are
    // created before it, and the set-aside time of 12:00 lies after it.
    explicit Operations(const QList<Continuation>& stored)
        : FakeSettings(QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC))
    {
        store.cues = stored;
        cues = std::make_unique<CueOperations>(
            CueOperations::Services{.repository = store,
                                    .preferences = *preferences,
                                    .notificationService = notifications,
                                    .contentAccess = content,
                                    .clock = clock},
            pill);
        CueOperations* operations = cues.get();
        // The lambda holds a raw pointer, so the object has to outlive its queued work; `cues` is
        // reset nowhere but in the destructor.
        cues->enqueueMutation(
            [operations]() -> QCoro::Task<void> { co_await operations->loadCues(); });
        settle();
        // Drops whatever loading logged, so a test's log begins with its own command. The
        // failed-write test compares the full log and would trip over leftovers.
        pill.log.clear();
    }
    ~Operations()
    {
        // The operations go first, while the store and the recorder still exist. The event loop
        // then runs, so events still queued are handled before the members they may use are
        // destroyed.
        cues.reset();
        settle();
    }

    static void settle()
    {
        // One pass can queue the next step, for example a coroutine that resumes and posts again,
        // so a single call is not enough. Nothing here waits for time to pass, and a chain needing
        // more than 30 passes would be left unfinished.
        for (int i = 0; i < 30; ++i)
            QCoreApplication::processEvents();
    }
    void deleteCue(const QUuid& id)
    {
        // Unlike markDone, which a test calls directly, deleteCue is a task that has to be put on
        // the queue. The helper does the caller's part: mark the cue busy, then enqueue.
        cues->markBusy(id);
        CueOperations* operations = cues.get();
        cues->enqueueMutation([operations, id] { return operations->deleteCue(id); });
        settle();
    }
};

} // namespace

TEST(CueOperations, loadsTheCuesNewestFirstWithoutThePill)
{
    const Continuation older = note(QStringLiteral("Older"), utc(2026, 1, 4, 8, 0));
    const Continuation newer = note(QStringLiteral("Newer"), utc(2026, 1, 5, 8, 0));
    // The store holds the older cue first, so a load that merely kept the stored order would fail
    // the check on the first entry.
    Operations t({older, newer});

    EXPECT_TRUE(t.cues->cuesLoaded());
    ASSERT_EQ(t.cues->continuations().size(), 2);
    EXPECT_EQ(t.cues->continuations()[0].id, newer.id);
    EXPECT_EQ(t.cues->operationError(), std::nullopt);
}

TEST(CueOperations, eachUpdateTellsThePillWhatFollows)
{
    const Continuation cue = note(QStringLiteral("Call Ana"), utc(2026, 1, 5, 8, 0));
    const struct {
        const char* name;
        // The command takes the operations as a parameter because each case runs against a fresh
        // fixture, built after this table.
        std::function<void(CueOperations&)> command;
        // Done and set aside end with the cue leaving, so its visit is forgotten first. A changed
        // note leaves the cue where it is and reschedules its reminder instead.
        QStringList expected;
    } cases[] = {
        {"done",
         [&](CueOperations& c) { c.markDone(cue.id); },
         {line("rewritten", cue.id), line("forget visit", cue.id), line("left", cue.id)}},
        {"set aside",
         [&](CueOperations& c) { c.setAside(cue.id, utc(2026, 1, 5, 12, 0)); },
         {line("rewritten", cue.id), line("forget visit", cue.id), line("left", cue.id)}},
        {"note changed",
         [&](CueOperations& c) { c.updateNote(cue.id, QStringLiteral("Call Ana at noon")); },
         {line("rewritten", cue.id), line("rescheduled", cue.id)}},
    };
    for (const auto& example : cases) {
        Operations t({cue});
        example.command(*t.cues);
        t.settle();
        EXPECT_EQ(t.pill.events(), example.expected) << example.name;
        // Checked on the full log: the end of the work comes after the other follow-ups, "times"
        // included.
        EXPECT_EQ(t.pill.log.last(), QStringLiteral("work ended")) << example.name;
        EXPECT_TRUE(t.cues->busyContinuationIDs().isEmpty()) << example.name;
        EXPECT_EQ(t.store.updates.size(), 1) << example.name;
    }
}

TEST(CueOperations, aFailedWriteAsksThePillOnlyToEndTheWork)
{
    const Continuation cue = note(QStringLiteral("Call Ana"), utc(2026, 1, 5, 8, 0));
    Operations t({cue});
    // Set after the fixture has loaded its cues, so the write is what fails and not the load.
    t.store.updateError = StorageError(RepositoryError::invalidDate());

    t.cues->markDone(cue.id);
    t.settle();

    // Compares the full log and not events(), which proves that not even "times" is sent when
    // nothing was saved.
    EXPECT_EQ(t.pill.log, QStringList{QStringLiteral("work ended")});
    EXPECT_TRUE(t.cues->operationError().has_value());
    // The whole cue is compared, so a completion that never reached the store must not show in the
    // list either.
    EXPECT_EQ(t.cues->continuations().first(), cue);
}

TEST(CueOperations, undoBringsBackTheCueWithThePreviewThePillHeld)
{
    const Continuation cue = link(QStringLiteral("https://example.com/a"), utc(2026, 1, 5, 8, 0));
    Operations t({cue});
    LinkPreviewSnapshot preview;
    preview.cueID = cue.id;
    preview.originalURL = QStringLiteral("https://example.com/a");
    preview.host = QStringLiteral("example.com");
    // The preview is planted in the recorder alone. The operations can learn of it only by asking
    // through linkPreviewOf.
    t.pill.previews.insert(cue.id, preview);

    t.deleteCue(cue.id);
    EXPECT_EQ(t.pill.events(), (QStringList{line("deleted", cue.id), line("forget visit", cue.id),
                                            line("left", cue.id)}));
    EXPECT_TRUE(t.pill.previews.isEmpty());
    // The recorder has already dropped its copy, so the undo offer can hold the preview only if it
    // was read before "deleted" was sent.
    EXPECT_EQ(t.cues->deletedCueUndo(), (DeletedCueUndo{cue, preview}));

    // Separates the two halves: the next comparison covers the undo without the deletion's lines.
    t.pill.log.clear();
    t.cues->undoLastDeletion();
    t.settle();
    EXPECT_EQ(t.pill.events(),
              (QStringList{line("present", cue.id), line("acknowledged", cue.id),
                           line("preview restored", cue.id), line("rescheduled", cue.id)}));
    EXPECT_EQ(t.pill.previews.value(cue.id), preview);
    ASSERT_EQ(t.cues->continuations().size(), 1);
    EXPECT_EQ(t.cues->continuations().first().id, cue.id);
}

TEST(CueOperations, deletingAllDataClearsThePreviewsBeforeThePillForgetsTheRest)
{
    const Continuation cue = note(QStringLiteral("Call Ana"), utc(2026, 1, 5, 8, 0));
    Operations t({cue});
    CueOperations* operations = t.cues.get();

    t.cues->enqueueMutation([operations] { return operations->deleteAllCueData(); });
    t.settle();

    // No "deleted" or "left" line appears for the cue: these two calls stand for the whole set,
    // however many cues there were.
    EXPECT_EQ(t.pill.events(),
              (QStringList{QStringLiteral("previews cleared"), QStringLiteral("all deleted")}));
    EXPECT_TRUE(t.cues->continuations().isEmpty());
    EXPECT_TRUE(t.store.cues.isEmpty());
}

TEST(CueOperations, manyChangedCuesArePublishedOnceInNewestFirstOrder)
{
    const Continuation oldest = note(QStringLiteral("Oldest"), utc(2026, 1, 1, 8, 0));
    const Continuation middle = note(QStringLiteral("Middle"), utc(2026, 1, 2, 8, 0));
    const Continuation newest = note(QStringLiteral("Newest"), utc(2026, 1, 3, 8, 0));
    Operations t({oldest, middle, newest});
    Continuation oldestNowNewest = oldest;
    oldestNowNewest.createdAt = utc(2026, 1, 4, 8, 0);
    Continuation middleReturned = middle;
    middleReturned.returnedAt = utc(2026, 1, 5, 8, 30);
    const Continuation added = note(QStringLiteral("Added"), utc(2026, 1, 2, 12, 0));
    // Attached after the fixture has loaded, so the signal count starts at zero for the batch.
    QSignalSpy published(t.cues.get(), &CueOperations::continuationsChanged);

    // The batch mixes two changed cues with one new one. The checks follow without settle(), so
    // the update has to be complete when the call returns.
    t.cues->upsertContinuations({oldestNowNewest, middleReturned, added});

    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(t.pill.log.count(QStringLiteral("times")), 1);
    // Creation time decides the order: 4 January, 3 January, 2 January 12:00, then 2 January
    // 08:00. The last cue returned on 5 January, later than the others were created, yet that does
    // not move it up.
    EXPECT_EQ(t.cues->continuations(),
              (QList<Continuation>{oldestNowNewest, newest, added, middleReturned}));
}
