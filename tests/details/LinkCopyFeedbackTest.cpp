// "Copy Link": what reaches the clipboard and how long "Copied" shows.
#include "Pinwell/details/LinkCopyFeedback.h"
#include "Platform/fake/FakeClock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace std::chrono_literals;

namespace {

// A clipboard that takes or refuses every text and remembers what it took.
struct RecordingClipboard : PlainTextClipboard {
    RecordingClipboard() : PlainTextClipboard(nullptr) {}
    // A refusal empties held, so what was there before is lost too.
    bool write(const QString& text) override
    {
        if (refuses) {
            held.clear();
            return false;
        }
        held = text;
        return true;
    }
    bool refuses = false;
    QString held = "earlier";
};

Continuation linkCue(const QString& url)
{
    Continuation cue;
    cue.payload = ContinuationPayload::link(url);
    return cue;
}

struct Feedback : ::testing::Test {
    platform::FakeClock clock;
    RecordingClipboard clipboard;
    // Declared after clock, which it is built on, and so destroyed before it.
    LinkCopyFeedback feedback{clock};
};

} // namespace

// The second copy at 1000 ms starts the time afresh: at 2000 ms the first copy's 1500 would be
// over, yet "Copied" still shows, and it ends at 1000 + 1500 = 2500 ms.
TEST_F(Feedback, aCopyShowsCopiedForOneAndAHalfSecondsFromTheLatestCopy)
{
    feedback.copy(linkCue(" https://a.example "), clipboard);
    EXPECT_TRUE(feedback.copied());
    EXPECT_EQ(clipboard.held, " https://a.example ") << "the link exactly as stored";
    clock.advance(1000ms);
    feedback.copy(linkCue("https://a.example"), clipboard);
    clock.advance(1000ms);
    EXPECT_TRUE(feedback.copied());
    clock.advance(500ms);
    EXPECT_FALSE(feedback.copied());
}

TEST_F(Feedback, resetEndsItAtOnceAndOtherKindsOnlyReset)
{
    feedback.copy(linkCue("https://a.example"), clipboard);
    clock.advance(500ms);
    feedback.reset();
    EXPECT_FALSE(feedback.copied());
    // Goes past 1500 ms, where the copy would have ended by itself, to show that nothing comes
    // back after a reset.
    clock.advance(2000ms);
    EXPECT_FALSE(feedback.copied());

    feedback.copy(linkCue("https://a.example"), clipboard);
    Continuation note;
    note.payload = ContinuationPayload::note("n");
    // A note has no link to copy: the call ends the running feedback and writes nothing.
    feedback.copy(note, clipboard);
    EXPECT_FALSE(feedback.copied());
    EXPECT_EQ(clipboard.held, "https://a.example") << "the clipboard is left as it was";
}

TEST_F(Feedback, aRefusedWriteShowsNoFeedback)
{
    clipboard.refuses = true;
    feedback.copy(linkCue("https://a.example"), clipboard);
    EXPECT_FALSE(feedback.copied());
}

// Goes through the application's own clipboard: markup, spaces and the line break come back
// unchanged as plain text. With no clipboard behind it, write() returns false.
TEST(Clipboard, theDesktopClipboardReadsBackWhatWasWritten)
{
    PlainTextClipboard clipboard(QGuiApplication::clipboard());
    EXPECT_TRUE(clipboard.write("<b>x</b> \n plain"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "<b>x</b> \n plain");
    EXPECT_FALSE(PlainTextClipboard(nullptr).write("x"));
}
