// Opening what a saved cue points at, and the checks of a file repair.
#include "CueTestModel.h"
#include "Pinwell/languages/LanguageStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using Use = RecordingContentAccess::Use;

namespace {

// Nothing is read from disk, so the path need not exist. The name and bookmark both follow from
// the path: "/home/ada/notes.txt" gives "notes.txt" and "bookmark:/home/ada/notes.txt", so
// attachments with different paths also differ in their bookmarks.
FileAttachment attachment(const QString& path)
{
    FileAttachment file;
    file.displayName = QFileInfo(path).fileName();
    file.originalPath = path;
    file.bookmarkData = QByteArray("bookmark:") + path.toUtf8();
    return file;
}

// The primary file, report.pdf, lives in the payload and is addressed by the cue's own id. The
// extra file is addressed by its attachment id.
Continuation twoFiles(const FileAttachment& extra)
{
    Continuation cue = fileCue("/home/ada/report.pdf", utc(2026, 1, 5, 8, 0));
    cue.additionalFileAttachments = QList<FileAttachment>{extra};
    return cue;
}

// Runs an opening operation as its callers do: busy mark, then queued.
void queueOpening(CueTestModel& t, const QUuid& cueID,
                  std::function<QCoro::Task<void>(CueOperations*)> operation)
{
    // The operation does not set the mark itself, but it has to clear it on every path, including
    // failures and missing cues; the check at the end covers that for each caller. The tests'
    // lambdas capture locals by reference, which works because the queue is drained before this
    // returns.
    t.model->cues().markBusy(cueID);
    CueOperations* model = &t.model->cues();
    t.model->cues().enqueueMutation([model, operation] { return operation(model); });
    t.drain();
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
}

} // namespace

TEST(CueContent, opensOrRevealsTheCueAndReportsAFailureWithItsReason)
{
    for (const bool reveal : {false, true}) {
        SCOPED_TRACE(reveal);
        // A new model for each round, so the request count and the error start empty.
        CueTestModel t;
        const Continuation cue = t.seed(fileCue("/home/ada/report.pdf", utc(2026, 1, 5, 8, 0)));
        queueOpening(t, cue.id, [&](CueOperations* m) { return m->openCue(cue.id, reveal); });
        ASSERT_EQ(t.content.requests.size(), 1);
        EXPECT_EQ(t.content.requests[0].use, reveal ? Use::reveal : Use::open);
        EXPECT_EQ(t.content.requests[0].cue, cue);
        EXPECT_EQ(t.model->cues().operationError(), std::nullopt);

        // The same cue is now refused. Opening and revealing share one sentence, and the reason
        // from the content service fills its placeholder.
        t.content.failure = content_access::AccessError::unsupportedContent;
        queueOpening(t, cue.id, [&](CueOperations* m) { return m->openCue(cue.id, reveal); });
        EXPECT_EQ(
            shownError(t.model->cues()),
            lookedMessage("Pinwell could not open this attachment. {0}",
                          message(AccessFailure(content_access::AccessError::unsupportedContent))));
    }
}

TEST(CueContent, aCueThatIsGoneOpensNothing)
{
    CueTestModel t;
    const QUuid missing = QUuid::createUuid();
    queueOpening(t, missing, [&](CueOperations* m) { return m->openCue(missing, false); });
    EXPECT_EQ(t.model->cues().operationError(), "This cue is no longer available.");
    // The cue is just as absent here, but this entry point speaks of the attachment instead of the
    // cue.
    queueOpening(t, missing,
                 [&](CueOperations* m) { return m->openFileAttachment(missing, missing, true); });
    EXPECT_EQ(t.model->cues().operationError(), "This attachment is no longer available.");
    EXPECT_TRUE(t.content.requests.isEmpty());
}

TEST(CueContent, anAttachmentOpensAloneAndFailuresNameIt)
{
    CueTestModel t;
    const FileAttachment extra = attachment("/home/ada/notes.txt");
    const Continuation cue = t.seed(twoFiles(extra));

    queueOpening(t, cue.id,
                 [&](CueOperations* m) { return m->openFileAttachment(cue.id, extra.id, false); });
    // The cue's own id in place of an attachment id means the primary file.
    queueOpening(t, cue.id,
                 [&](CueOperations* m) { return m->openFileAttachment(cue.id, cue.id, true); });
    ASSERT_EQ(t.content.requests.size(), 2);
    // The content service receives a cue made for this one file: the attachment has become the
    // payload and the list of additional files is unset, so the other file is not opened along
    // with it.
    const Continuation& first = t.content.requests[0].cue;
    EXPECT_EQ(first.payload,
              ContinuationPayload::file("notes.txt", "/home/ada/notes.txt", extra.bookmarkData));
    EXPECT_EQ(first.additionalFileAttachments, std::nullopt);
    EXPECT_EQ(t.content.requests[1].use, Use::reveal);
    EXPECT_EQ(t.content.requests[1].cue.payload, cue.payload);

    t.content.failure = content_access::AccessError::openingFailed;
    queueOpening(t, cue.id,
                 [&](CueOperations* m) { return m->openFileAttachment(cue.id, extra.id, false); });
    // The name goes in as it is; the sentence and the reason are looked up whole.
    EXPECT_EQ(shownError(t.model->cues()),
              filledTemplate(looked("Pinwell could not open {0}. {1}"),
                             {"notes.txt", looked(message(AccessFailure(
                                               content_access::AccessError::openingFailed)))}));
}

TEST(CueContent, anAttachmentOfACueThatIsNoLongerAFileIsGone)
{
    CueTestModel t;
    const FileAttachment extra = attachment("/home/ada/notes.txt");
    Continuation cue = note("text", utc(2026, 1, 5, 8, 0));
    // The attachment is still in the list, but the payload is a note. The payload decides, so a
    // leftover entry cannot be opened even though its id matches.
    cue.additionalFileAttachments = QList<FileAttachment>{extra};
    t.model->cues().upsertContinuation(cue);
    queueOpening(t, cue.id,
                 [&](CueOperations* m) { return m->openFileAttachment(cue.id, extra.id, false); });
    EXPECT_EQ(t.model->cues().operationError(), "This attachment is no longer available.");
    EXPECT_TRUE(t.content.requests.isEmpty());
}

TEST(CueContent, theSavedPageOpensThroughTheQueueUnlessTheCueIsBusy)
{
    CueTestModel t;
    const Continuation cue = t.seed(note("Read later", utc(2026, 1, 5, 8, 0)));
    // openSavedPage sets the busy mark and queues the work itself, so it is called directly here.
    // A cue that is already marked makes it do nothing: no request is sent even after the queue
    // has run.
    t.model->cues().markBusy(cue.id);
    t.model->cues().openSavedPage(cue.id);
    t.drain();
    EXPECT_TRUE(t.content.requests.isEmpty());
    t.model->cues().unmarkBusy(cue.id);

    t.model->cues().openSavedPage(cue.id);
    // The mark is there before the queue runs, so a second call made in the meantime would be
    // ignored like the one above.
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().contains(cue.id));
    t.drain();
    ASSERT_EQ(t.content.requests.size(), 1);
    EXPECT_EQ(t.content.requests[0].use, Use::openPage);
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());

    t.content.failure = content_access::AccessError::openingFailed;
    t.model->cues().openSavedPage(cue.id);
    t.drain();
    // Unlike the other openings, this message is one fixed sentence without the reason.
    EXPECT_EQ(shownError(t.model->cues()),
              looked("Could not open the saved page. Check that the original browser is "
                     "installed and try again."));

    const QUuid missing = QUuid::createUuid();
    t.model->cues().openSavedPage(missing);
    t.drain();
    EXPECT_EQ(shownError(t.model->cues()), looked("This cue is no longer available."));
}

TEST(CueContent, aRepairAppliesOnlyWhileTheCueStillHoldsTheReferenceItFound)
{
    const FileAttachment extra = attachment("/home/ada/notes.txt");
    const Continuation cue = twoFiles(extra);
    // What a repair saw when it began. It is compared with the cue again before the replacement is
    // applied, because the cue may have changed while the repair was under way.
    const ContinuationPayload foundExtra =
        ContinuationPayload::file(extra.displayName, extra.originalPath, extra.bookmarkData);
    const FileAttachment moved = attachment("/home/ada/archive/notes.txt");
    struct Case {
        const char* name;
        QUuid attachmentID;
        ContinuationPayload found;
        FileAttachment replacement;
        bool current;
    };
    // Name, path and bookmark each differ alone in one case, so dropping any one comparison would
    // fail a case. The path with "./docs/.." reduces to "/home/ada/report.pdf", the primary file:
    // paths are compared after cleaning, and a repair may not make the cue hold the same file
    // twice. Replacing an attachment with itself is no such duplicate and stays allowed.
    const QList<Case> cases = {
        {"unchanged", extra.id, foundExtra, moved, true},
        {"unknown attachment", QUuid::createUuid(), foundExtra, moved, false},
        {"found is not a file", extra.id, ContinuationPayload::note("x"), moved, false},
        {"renamed since", extra.id,
         ContinuationPayload::file("other.txt", extra.originalPath, extra.bookmarkData), moved,
         false},
        {"moved since", extra.id,
         ContinuationPayload::file(extra.displayName, "/tmp/notes.txt", extra.bookmarkData), moved,
         false},
        {"bookmark gone since", extra.id,
         ContinuationPayload::file(extra.displayName, extra.originalPath, std::nullopt), moved,
         false},
        {"replacement is the primary file", extra.id, foundExtra,
         attachment("/home/ada/./docs/../report.pdf"), false},
        {"replacement is the attachment itself", extra.id, foundExtra, extra, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CueOperations::attachmentIsCurrent(cue, c.attachmentID, c.found, c.replacement),
                  c.current);
    }
}

TEST(CueContent, aRepairReplacesTheReferenceAndKeepsTheAttachmentsIdentity)
{
    const FileAttachment extra = attachment("/home/ada/notes.txt");
    const FileAttachment moved = attachment("/home/ada/archive/notes.txt");

    Continuation primary = twoFiles(extra);
    // The cue's id selects the primary file, so the new reference goes into the payload, which
    // takes the name, path and bookmark.
    CueOperations::replaceAttachment(primary, primary.id, moved);
    EXPECT_EQ(primary.payload,
              ContinuationPayload::file(moved.displayName, moved.originalPath, moved.bookmarkData));

    Continuation additional = twoFiles(extra);
    CueOperations::replaceAttachment(additional, extra.id, moved);
    FileAttachment expected = moved;
    // Only the reference changes. The attachment keeps its old id, so anything that refers to it
    // by id still finds it after the repair.
    expected.id = extra.id;
    EXPECT_EQ(additional.additionalFileAttachments, QList<FileAttachment>{expected});

    const Continuation before = twoFiles(extra);
    Continuation unknown = before;
    // An id that matches neither the cue nor an attachment leaves the whole cue equal to its copy.
    CueOperations::replaceAttachment(unknown, QUuid::createUuid(), moved);
    EXPECT_EQ(unknown, before);
}
