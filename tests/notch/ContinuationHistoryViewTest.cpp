/*
 * Checks the history list: how a cue's status is chosen, which rows or empty state appear, what
 * clicks and Escape report, and that a file system that does not answer never holds up the list.
 * The fixture joins the view to a FileAvailabilityChecker that reads through a HungMount over fake
 * bookmarks. Time limits pass only when a test advances the fake clock, while the reads run on
 * real workers, so tests spin until their answers arrive.
 */
#include "Pinwell/notch/ContinuationHistoryView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch/HistoryListModel.h"
#include "Pinwell/services/FileAvailabilityChecker.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeFileBookmarks.h"

#include "support/HungMount.h"
#include "support/TestSupport.h"
#include "tests/support/EnglishLanguage.h"
#include <QListView>
#include <QTest>

#include <QAccessible>
#include <QLabel>
#include <gtest/gtest.h>

using namespace pinwell;
using Kind = FileAvailabilityChecker::Kind;

namespace {

// Fixed, so that "Later" and "Waiting" do not depend on the day the test runs. It is separate from
// the fixture's FakeClock, which drives the checker's limits.
const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC);

Continuation note(const QString& text)
{
    Continuation cue;
    cue.payload = ContinuationPayload::note(text);
    cue.context.applicationName = QStringLiteral("Text Editor");
    return cue;
}

// The display name is report.pdf whatever the path is. The bookmark may be left out where the
// availability is passed in directly and no file is read.
Continuation file(const QString& path, std::optional<QByteArray> bookmark = std::nullopt)
{
    Continuation cue;
    cue.payload = ContinuationPayload::file("report.pdf", path, bookmark);
    cue.context.applicationName = QStringLiteral("Files");
    return cue;
}

// The order of the members matters: the mount refers to the files, the checker to the mount and
// the clock, and the view to the checker. They are destroyed in reverse, so each outlives what
// uses it.
struct HistoryFixture : ::testing::Test {
    platform::FakeClock clock;
    platform::FakeFileBookmarks files;
    test::HungMount mount{files};
    // The tests rely on two of these values: a file without an answer after 1500 ms reads as
    // unavailable, and at most 2 reads run at once.
    FileAvailabilityChecker checker{
        mount, clock, {std::chrono::milliseconds(1500), std::chrono::milliseconds(5000), 2}};
    QStringList calls;
    test::EnglishLanguage language;
    ContinuationHistoryView view{
        language.store,
        {[this] { calls << "close"; }, [this](QUuid id) { calls << id.toString(); }},
        &checker,
        [] { return now; }};

    // Runs before any member is destroyed. The mount has to be released first, or the wait below
    // would be for workers that are still blocked.
    ~HistoryFixture() override
    {
        mount.release();
        // The released reads hand their answers back before the fakes go.
        test::spinUntil([this] { return checker.runningReads() == 0; });
    }

    QString status(int row) const
    {
        return view.rows().index(row).data(HistoryListModel::StatusRole).toString();
    }
    // The file is put in place before the bookmark is asked for, and value() fails loudly if none
    // was made.
    QByteArray bookmark(const QString& path, quint64 inode)
    {
        files.putFile(path, inode);
        return files.createBookmark(path).value();
    }
};

} // namespace

// Completion comes first, then a file's availability, then a set-aside time still ahead, and
// "Waiting" is what remains. A file whose availability is not known yet gets an empty text rather
// than a guess.
TEST(HistoryListModel, RowStatusFirstMatchWins)
{
    // Completed, set aside and missing all at once, so it shows that completion outranks the other
    // two.
    Continuation done = file("/x");
    done.completedAt = now.addSecs(-60);
    done.snoozedUntil = now.addDays(1);
    Continuation later = note("a");
    later.snoozedUntil = now.addDays(1);
    Continuation lapsed = note("b");
    // One second in the past is enough for the cue to count as waiting again.
    lapsed.snoozedUntil = now.addSecs(-1);
    Continuation snoozedFile = file("/y");
    snoozedFile.snoozedUntil = now.addDays(1);
    struct Case {
        const char* name;
        Continuation cue;
        std::optional<Kind> availability;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"done beats everything", done, Kind::missing, "Done"},
        {"available file", file("/x"), Kind::available, "Waiting"},
        {"moved file", file("/x"), Kind::moved, "Moved"},
        {"missing file", file("/x"), Kind::missing, "File unavailable"},
        {"withdrawn access", file("/x"), Kind::accessRevoked, "Access needed"},
        {"file not read yet", file("/x"), std::nullopt, ""},
        {"a set-aside file shows its file", snoozedFile, Kind::moved, "Moved"},
        {"set aside", later, std::nullopt, "Later"},
        {"set aside in the past", lapsed, std::nullopt, "Waiting"},
        {"open note", note("c"), std::nullopt, "Waiting"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryListModel::statusText(c.cue, now, c.availability), c.expected) << c.name;
}

TEST_F(HistoryFixture, ListsTheFirstTwelveOrShowsTheEmptyState)
{
    view.setContinuations({});
    EXPECT_TRUE(view.showsEmptyState());

    QList<Continuation> cues;
    for (int i = 0; i < 20; ++i)
        cues.append(note(QStringLiteral("cue %1").arg(i)));
    // Without an application name the row falls back to "Unknown place". Row 3 is within the
    // twelve that are kept.
    cues[3].context.applicationName.reset();
    view.setContinuations(cues);
    EXPECT_FALSE(view.showsEmptyState());
    ASSERT_EQ(view.rows().rowCount(), 12);
    // Row 11 holding "cue 11" shows that the twelve kept are the first ones, in the order given.
    EXPECT_EQ(view.rows().index(11).data(HistoryListModel::SummaryRole).toString(), "cue 11");
    EXPECT_EQ(view.rows().index(3).data(HistoryListModel::PlaceRole).toString(), "Unknown place");
    EXPECT_EQ(view.rows().index(0).data(Qt::AccessibleTextRole).toString(),
              "cue 0, Text Editor, Waiting");
}

// In the empty state a screen reader hears the two texts and nothing of the picture above them.
TEST_F(HistoryFixture, TheEmptyStatesPictureIsHiddenFromScreenReaders)
{
    view.setContinuations({});
    view.resize(440, 300);
    view.show();
    int pictures = 0;
    QStringList heard;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        // Labels the view keeps hidden are not part of the empty state and would distort both
        // counts.
        if (!label->isVisible())
            continue;
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(label);
        ASSERT_TRUE(element);
        if (!label->pixmap().isNull()) {
            ++pictures;
            // The picture is visible on screen, yet its accessible state must say invisible. That
            // is how it is kept from screen readers.
            EXPECT_TRUE(element->state().invisible);
        } else if (!element->state().invisible) {
            heard.append(element->text(QAccessible::Name));
        }
    }
    // Without this count the test would also pass if no picture were found at all.
    EXPECT_EQ(pictures, 1);
    EXPECT_TRUE(heard.contains("Nothing waiting")) << heard.join(" | ").toStdString();
}

TEST_F(HistoryFixture, ClickingARowOpensItsCueAndEscapeCloses)
{
    const QList<Continuation> cues = {note("first"), note("second <b>")};
    view.setContinuations(cues);
    view.resize(560, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRect second = view.list()->visualRect(view.rows().index(1));
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list. The window must be exposed by then for the row to have a place.
    QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, second.center());
    QTest::keyClick(&view, Qt::Key_Escape);
    // Comparing the id shows that the click reached the second cue, not just any row.
    EXPECT_EQ(calls, (QStringList{cues[1].id.toString(), "close"}));
}

TEST_F(HistoryFixture, AHungMountNeverHoldsTheRowsBack)
{
    const QByteArray good = bookmark("/home/u/report.pdf", 11);
    const QByteArray hung = bookmark("/mnt/hung/share/plan.odt", 12);
    view.setContinuations(
        {file("/home/u/report.pdf", good), file("/mnt/hung/share/plan.odt", hung), note("plain")});
    // Shown at once: the rows are there, the files' statuses still unknown.
    ASSERT_EQ(view.rows().rowCount(), 3);
    EXPECT_EQ(status(1), "");
    // The note needs no file read, so it has its status from the start.
    EXPECT_EQ(status(2), "Waiting");
    // The reachable file gets its answer while the other read is still stuck.
    EXPECT_TRUE(test::spinUntil([this] { return status(0) == "Waiting"; }));
    EXPECT_EQ(status(1), "");
    // The read's worker may take a moment to reach the mount.
    ASSERT_TRUE(test::spinUntil([this] { return mount.waiting() == 1; }));

    // The bound passes: the hung file reads as unavailable, and asking again starts no new read.
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(status(1), "File unavailable");
    // Together 7500 ms have passed by now. The stuck read still counts as running, so the count of
    // 1 shows that no second one was started for the same file.
    clock.advance(std::chrono::milliseconds(6000));
    EXPECT_EQ(status(1), "File unavailable");
    EXPECT_EQ(checker.runningReads(), 1);
    EXPECT_EQ(mount.waiting(), 1);

    // The mount comes back: the late answer replaces the guess.
    mount.release();
    EXPECT_TRUE(test::spinUntil([this] { return status(1) == "Waiting"; }));
}

// Six files hang but only two workers may be caught by them. The other four reads have to wait
// their turn.
TEST_F(HistoryFixture, HungReadsHoldOnlyAFewWorkers)
{
    QList<Continuation> cues;
    for (int i = 0; i < 6; ++i) {
        const QString path = QStringLiteral("/mnt/hung/f%1").arg(i);
        cues.append(file(path, bookmark(path, 100 + i)));
    }
    view.setContinuations(cues);
    for (int row = 0; row < 6; ++row)
        status(row);
    EXPECT_TRUE(test::spinUntil([this] { return mount.waiting() == 2; }));
    // The spin above ends as soon as two reads are waiting. This pause gives a wrongly started
    // third one time to appear.
    QTest::qWait(50);
    EXPECT_EQ(mount.waiting(), 2);
    EXPECT_EQ(checker.runningReads(), 2);
    // Waiting reads are bounded too: every row answers once the bound passes.
    clock.advance(std::chrono::milliseconds(1500));
    // The mount is still hung, so the four files whose reads never began must time out just like
    // the two that did.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(status(row), "File unavailable") << row;
}
