#include "e2e/AppShellFixtures.h"
#include "support/e2e/Notices.h"
#include "support/e2e/PrivateDesktop.h"

#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

struct Started {
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
};

// Pinwell running for a person who uses it, with a terminal in front.
Started startWithTerminal(PrivateDesktop& desktop)
{
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 1);
    Started started;
    started.pinwell = &desktop.launchPinwell();
    if (!waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }))
        return started;
    started.application = desktop.accessibility().waitForApplication(started.pinwell->pid());
    desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    return started;
}

bool saved(const PrivateDesktop& desktop, const QString& text)
{
    return waitUntil([&] { return storedCueHolding(desktop.home(), text).has_value(); });
}

} // namespace

// A script sends commands that cannot be carried out: a note with a broken escape, one far
// longer than a note may be, a command without its cue. Each is refused aloud: the sending
// process ends with a failure and the reason on standard error, the person sees the reason in
// a notification, and nothing else happens (no dashboard opens in place of the note).
TEST(CommandJourney, everyRefusedCommandSaysWhyAndFails)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const Started started = startWithTerminal(desktop);
    ASSERT_TRUE(started.application) << started.pinwell->logTail();
    const QByteArray cueFile = PinwellHome::read(desktop.home().cueFile());

    struct Case {
        QString url;
        QString summary;
        QString reason;
    };
    const QList<Case> cases = {
        {"pinwell://leave?text=100%zz%20sure", "Note not saved",
         "This link is not a command Pinwell knows."},
        {"pinwell://leave?text=" + QString(9000, u'x'), "Note not saved",
         "The note is longer than 2,000 characters."},
        {"pinwell://done?id=not-a-cue", "Command not carried out", "The link does not name a cue."},
    };
    for (const Case& c : cases) {
        const ProgramRun run = desktop.runPinwell({c.url}, 10s);
        EXPECT_EQ(run.end, ProcessEnd::exited(1)) << c.url.left(60);
        EXPECT_TRUE(run.output.contains("pinwell: " + c.summary + ": " + c.reason)) << run.output;
        EXPECT_TRUE(waitForNotice(desktop, c.summary, c.reason)) << c.reason;
    }
    EXPECT_FALSE(started.application->find("frame", "Pinwell Dashboard"));
    EXPECT_EQ(PinwellHome::read(desktop.home().cueFile()), cueFile);

    // A long note within the limit is no longer lost on its way: 1,500 characters of Japanese
    // are over 13,000 bytes as a link.
    const QString japanese = QString(1500, QChar(0x3042));
    const QString url =
        "pinwell://leave?text=" + QString::fromLatin1(QUrl::toPercentEncoding(japanese));
    ASSERT_GT(url.size(), 8192);
    ASSERT_EQ(desktop.runPinwell({url}, 10s).end, ProcessEnd::exited(0));
    EXPECT_TRUE(saved(desktop, japanese)) << started.pinwell->logTail();
}

// A script's note that was already waiting is kept as a draft; the person closes the pill with
// Escape. Later notes from scripts are saved all the same, also in a flood that mixes notes to
// save with texts for the composer: a draft nobody is writing never blocks them.
TEST(CommandJourney, aKeptDraftBlocksNoLaterNote)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const Started started = startWithTerminal(desktop);
    ASSERT_TRUE(started.application) << started.pinwell->logTail();

    ASSERT_EQ(desktop.runPinwell({"pinwell://leave?text=Water%20the%20plants"}).end,
              ProcessEnd::exited(0));
    ASSERT_TRUE(saved(desktop, "Water the plants")) << started.pinwell->logTail();
    ASSERT_EQ(desktop.runPinwell({"pinwell://leave?text=Water%20the%20plants"}).end,
              ProcessEnd::exited(0));
    ASSERT_TRUE(waitForNotice(desktop, "Note not saved", "already waiting here"));
    ASSERT_TRUE(desktop.input().pressChord("Escape"));

    ASSERT_EQ(desktop.runPinwell({"pinwell://leave?text=Call%20the%20bank"}).end,
              ProcessEnd::exited(0));
    EXPECT_TRUE(saved(desktop, "Call the bank")) << started.pinwell->logTail();

    for (int i = 1; i <= 10; ++i) {
        ASSERT_EQ(desktop.runPinwell({QString("pinwell://new?text=Draft%20%1").arg(i)}).end,
                  ProcessEnd::exited(0));
        ASSERT_EQ(desktop.runPinwell({QString("pinwell://leave?text=Note%20%1").arg(i)}).end,
                  ProcessEnd::exited(0));
    }
    EXPECT_TRUE(saved(desktop, "Note 10")) << started.pinwell->logTail();
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(storedCueHolding(desktop.home(), QString("Note %1").arg(i))) << i;
    for (const ShownNotification& shown : desktop.notifications().shownSoFar())
        EXPECT_FALSE(shown.body.contains("writing another note")) << shown.body;
}
