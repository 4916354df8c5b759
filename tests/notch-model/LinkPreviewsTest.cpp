// Link previews of saved link cues: one fetch at a time, stale answers dropped.
#include "Pinwell/notch-model/LinkPreviews.h"
#include "CueTestModel.h"
#include "Pinwell/model/UnicodeText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

// Drives LinkPreviews through the model that CueTestModel owns, with a fetcher that answers from a
// table of pages and a store that records what is saved. A typical test seeds a link cue, inserts
// a page for its address, calls fetchLinkPreview() and waits in settled() before it looks at the
// shown previews and the messages. Where timing matters, the fetcher's gate is held before the
// request, so the answer is still outstanding while the test queues, cancels, edits or deletes.
// Releasing the gate then lets that answer arrive late.
LinkPreviewContent page(const QString& title)
{
    return LinkPreviewContent{title, {}, {}, {}, QStringLiteral("Example"), {}};
}

// An empty set of fetching ids means the requests have ended, not that they succeeded, so callers
// still check for a preview or a message. Cancelling empties the set too, while an answer may
// still be on its way; waiting here would then return at once and prove nothing.
bool settled(CueTestModel& t)
{
    return spinUntil([&] { return t.model->previews().fetchingPreviewIDs().isEmpty(); });
}

} // namespace

TEST(LinkPreviews, aFetchedPreviewIsStoredAndShownForItsCue)
{
    CueTestModel t;
    const QString address = "https://example.com/article";
    // Accents and emoji sequences count as one character each.
    const QString longTitle = QString("é").repeated(600);
    // One such emoji is two symbols joined by a zero-width joiner: five UTF-16 units but a single
    // character to a reader. The 200 repeats are therefore 1000 units long, and a cut made by
    // units could split one in the middle.
    const QString longSite = QString("👩‍💻").repeated(200);
    const QString longDescription = QString("x").repeated(2000);
    t.fetcher->pages.insert(address, LinkPreviewContent{longTitle, "https://example.com/final",
                                                        QByteArray("icon"), QByteArray("image"),
                                                        longSite, longDescription});
    // This cue gets its preview first, so that the second store can be seen to leave an existing
    // entry in place.
    const Continuation other = t.seed(link("https://example.org/", utc(2026, 1, 5, 7, 0)));
    t.fetcher->pages.insert("https://example.org/", page("Other"));
    t.model->previews().fetchLinkPreview(other.id);
    ASSERT_TRUE(settled(t));
    const Continuation cue = t.seed(link(address, utc(2026, 1, 5, 8, 0)));
    t.model->previews().fetchLinkPreview(cue.id);
    // Checked before any events are processed: the request marks its cue as fetching within the
    // call itself.
    EXPECT_TRUE(t.model->previews().fetchingPreviewIDs().contains(cue.id));
    ASSERT_TRUE(settled(t));

    const auto shown = t.model->previews().linkPreview(*t.listed(cue.id));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->cueID, cue.id);
    EXPECT_EQ(shown->originalURL, address);
    EXPECT_EQ(shown->host, "example.com");
    EXPECT_EQ(shown->capturedAt, t.now());
    EXPECT_EQ(shown->resolvedURL, "https://example.com/final");
    EXPECT_EQ(shown->favicon, QByteArray("icon"));
    // The limits count characters as a reader sees them: the title goes from 600 to 512 and the
    // site name from 200 to 128. The description, cut from 2000 to 1024, is plain ASCII, where
    // units and characters are the same number.
    EXPECT_EQ(text::graphemeCount(*shown->title), 512);
    EXPECT_EQ(text::graphemeCount(*shown->siteName), 128);
    EXPECT_EQ(shown->pageDescription->size(), 1024);
    // What is saved equals what is shown, so the shortened texts are stored and not the fetched
    // ones.
    EXPECT_EQ(t.previewStore.snapshots.value(cue.id), *shown);
    // Storing one preview touches only its own entry; nothing is read back from disk.
    EXPECT_EQ(t.previewStore.loads, 0);
    EXPECT_TRUE(t.model->previews().linkPreviews().contains(other.id));
    EXPECT_TRUE(t.model->previews().previewMessages().isEmpty());
}

TEST(LinkPreviews, aPreviewBelongsOnlyToTheLinkItWasFetchedFor)
{
    CueTestModel t;
    t.fetcher->pages.insert("https://example.com/a", page("A"));
    Continuation cue = t.seed(link("https://example.com/a", utc(2026, 1, 5, 8, 0)));
    t.model->previews().fetchLinkPreview(cue.id);
    ASSERT_TRUE(settled(t));
    ASSERT_TRUE(t.model->previews().linkPreview(cue));
    // Changes just this local copy; its id and the stored preview stay as they were. The lookup
    // must therefore compare the address of the cue it is given with the one fetched, as a match
    // on the id alone would show page A for link b.
    cue.payload = ContinuationPayload::link("https://example.com/b");
    EXPECT_EQ(t.model->previews().linkPreview(cue), std::nullopt);
    // A note whose text happens to be the fetched address is still not a link and gets no preview.
    EXPECT_EQ(t.model->previews().linkPreview(note("https://example.com/a", cue.createdAt)),
              std::nullopt);
}

TEST(LinkPreviews, addressesThatMustNotBeFetchedAreRefusedAtOnce)
{
    // A private network address, the local machine, text that is no address and a local file. Each
    // gets its own model, so no message or fetch carries over from the address before it.
    for (const QString& address :
         {QString("https://192.168.1.10/admin"), QString("http://localhost:8080/"),
          QString("not a link at all"), QString("file:///etc/passwd")}) {
        SCOPED_TRACE(address.toStdString());
        CueTestModel t;
        const Continuation cue = t.seed(link(address, utc(2026, 1, 5, 8, 0)));
        t.model->previews().fetchLinkPreview(cue.id);
        // The refusal is there as soon as the call returns, with no wait for a fetch to fail.
        EXPECT_EQ(t.model->previews().previewMessages().value(cue.id),
                  "Preview unavailable for this address. The saved link is unchanged.");
        EXPECT_TRUE(t.model->previews().fetchingPreviewIDs().isEmpty());
        // A fetch that had merely been queued would start here, so the empty list below means that
        // none was requested.
        t.drain();
        EXPECT_TRUE(t.fetcher->fetched.isEmpty());
    }
}

TEST(LinkPreviews, fetchesRunOneAtATimeAndOncePerCue)
{
    CueTestModel t;
    t.fetcher->pages.insert("https://example.com/a", page("A"));
    t.fetcher->pages.insert("https://example.com/b", page("B"));
    const Continuation a = t.seed(link("https://example.com/a", utc(2026, 1, 5, 8, 0)));
    const Continuation b = t.seed(link("https://example.com/b", utc(2026, 1, 5, 8, 1)));
    // With the gate held the fetch of a cannot finish. That b is missing from the fetched list
    // after the drain shows it waits its turn, and the second request for a must not queue another
    // fetch: after the release the list holds a and b once each.
    t.fetcher->gate.hold();
    t.model->previews().fetchLinkPreview(a.id);
    t.model->previews().fetchLinkPreview(b.id);
    t.model->previews().fetchLinkPreview(a.id);
    t.drain();
    EXPECT_EQ(t.fetcher->fetched, QList<QUrl>{QUrl("https://example.com/a")});
    t.fetcher->gate.release();
    ASSERT_TRUE(settled(t));
    EXPECT_EQ(t.fetcher->fetched,
              (QList<QUrl>{QUrl("https://example.com/a"), QUrl("https://example.com/b")}));
    EXPECT_TRUE(t.model->previews().linkPreviews().contains(a.id));
    EXPECT_TRUE(t.model->previews().linkPreviews().contains(b.id));
}

TEST(LinkPreviews, failuresLeaveAMessageAndTheShownPreviews)
{
    CueTestModel t;
    t.fetcher->pages.insert("https://example.com/a", page("A"));
    const Continuation a = t.seed(link("https://example.com/a", utc(2026, 1, 5, 8, 0)));
    // No page is inserted for this address yet, so its first fetch fails.
    const Continuation b = t.seed(link("https://example.com/missing", utc(2026, 1, 5, 8, 1)));
    t.model->previews().fetchLinkPreview(a.id);
    t.model->previews().fetchLinkPreview(b.id);
    ASSERT_TRUE(settled(t));
    EXPECT_EQ(t.model->previews().previewMessages().value(b.id),
              "Preview unavailable. Your link is saved; you can try again later.");

    // Set after the preview of a has been saved, so it affects the retry of b alone. The page now
    // exists, which moves the failure from the fetch to the save and gives a different message.
    t.previewStore.failSaves = true;
    t.fetcher->pages.insert("https://example.com/missing", page("B"));
    t.model->previews().fetchLinkPreview(b.id);
    // A new request clears the cue's old message at once, before the outcome is known.
    EXPECT_FALSE(t.model->previews().previewMessages().contains(b.id));
    ASSERT_TRUE(settled(t));
    EXPECT_EQ(t.model->previews().previewMessages().value(b.id),
              "Preview could not be saved. The original link is still available.");
    EXPECT_TRUE(t.model->previews().linkPreviews().contains(a.id));
    // A preview that could not be saved is not shown either, so the shown previews do not run
    // ahead of the store.
    EXPECT_FALSE(t.model->previews().linkPreviews().contains(b.id));
}

TEST(LinkPreviews, aCancelledFetchEndsAtOnceAndItsLateAnswerChangesNothing)
{
    CueTestModel t;
    t.fetcher->pages.insert("https://example.com/a", page("A"));
    t.fetcher->pages.insert("https://example.com/b", page("B"));
    const Continuation a = t.seed(link("https://example.com/a", utc(2026, 1, 5, 8, 0)));
    const Continuation b = t.seed(link("https://example.com/b", utc(2026, 1, 5, 8, 1)));
    t.model->previews().fetchLinkPreview(a.id);
    ASSERT_TRUE(settled(t));
    // Held once a is stored, so that b alone is caught in flight. The drain lets its fetch reach
    // the gate; cancelling earlier could stop it before there was any late answer to ignore.
    t.fetcher->gate.hold();
    t.model->previews().fetchLinkPreview(b.id);
    t.drain();
    t.model->previews().cancelLinkPreviewFetches();
    EXPECT_TRUE(t.model->previews().fetchingPreviewIDs().isEmpty());
    t.fetcher->gate.release();
    // Uses drain() because the fetching set is already empty after the cancel, and settled() would
    // not wait for the late answer.
    t.drain();
    EXPECT_FALSE(t.model->previews().linkPreviews().contains(b.id));
    EXPECT_TRUE(t.model->previews().linkPreviews().contains(a.id));
    EXPECT_TRUE(t.model->previews().previewMessages().isEmpty());

    // The next request fetches afresh.
    t.model->previews().fetchLinkPreview(b.id);
    ASSERT_TRUE(settled(t));
    EXPECT_TRUE(t.model->previews().linkPreviews().contains(b.id));
}

TEST(LinkPreviews, aPreviewOfALinkThatChangedOrWentIsDropped)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "edited");
        CueTestModel t;
        t.fetcher->pages.insert("https://example.com/a", page("A"));
        const Continuation cue = t.seed(link("https://example.com/a", utc(2026, 1, 5, 8, 0)));
        t.fetcher->gate.hold();
        t.model->previews().fetchLinkPreview(cue.id);
        t.drain();
        if (deleted) {
            t.deleteCue(cue.id);
        } else {
            // The edited cue keeps its id, so the answer has to be checked against the cue's
            // current address when it arrives. Finding a cue with that id is not enough.
            Continuation edited = cue;
            edited.payload = ContinuationPayload::link("https://example.com/other");
            t.model->cues().upsertContinuation(edited);
        }
        t.fetcher->gate.release();
        ASSERT_TRUE(settled(t));
        // Gives a save that is still queued the chance to land before the store is checked for its
        // absence.
        t.drain();
        EXPECT_FALSE(t.model->previews().linkPreviews().contains(cue.id));
        EXPECT_FALSE(t.previewStore.snapshots.contains(cue.id));
        // The dropped answer is not reported as a failure, since the link it was for is no longer
        // there.
        EXPECT_TRUE(t.model->previews().previewMessages().isEmpty());
    }
}

TEST(LinkPreviews, withoutAStoreNothingIsFetched)
{
    CueTestModel t;
    // Shares the cues and the fetcher of t, so a fetch made by this object would show in the same
    // list. Being declared after t, it is destroyed before the objects it was given.
    LinkPreviews bare({t.model->cues(), nullptr, t.fetcher});
    const Continuation cue = t.seed(link("https://example.com/a", utc(2026, 1, 5, 8, 0)));
    bare.fetchLinkPreview(cue.id);
    t.drain();
    EXPECT_TRUE(bare.fetchingPreviewIDs().isEmpty());
    EXPECT_TRUE(bare.previewMessages().isEmpty());
    EXPECT_TRUE(t.fetcher->fetched.isEmpty());
}
