#include "e2e/AppShellFixtures.h"
#include "support/e2e/Notices.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QDBusConnectionInterface>
#include <csignal>
#include <thread>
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

// A script sends commands that cannot be carried out: a note with a broken escape, one whose
// bytes are not UTF-8, one far longer than a note may be, a command without its cue, arguments
// that are no command at all, a cue the program does not hold. Each is refused aloud: the sending
// process ends with a failure and the reason on standard error, the person sees the reason in a
// notification (or, for a cue that is not there, in the program's own window), and nothing else
// happens (no dashboard opens in place of the note).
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
    const QString notACommand = "This link is not a command Pinwell knows.";
    const QList<Case> cases = {
        {"pinwell://leave?text=100%zz%20sure", "Note not saved", notACommand},
        {"pinwell://leave?text=%F0%9F", "Note not saved",
         "The text in the link is not valid UTF-8."},
        {"pinwell://leave?text=" + QString(9000, u'x'), "Note not saved",
         "The note is longer than 2,000 characters."},
        // A reminder the composer would ask about first: a leave has no one to ask.
        {"pinwell://leave?text=call%20the%20bank%20tomorrow", "Note not saved",
         "Confirm an exact reminder time first."},
        {"pinwell://leave?text=call%20at%209", "Note not saved",
         "Confirm an exact reminder time first."},
        {"pinwell://done?id=not-a-cue", "Command not carried out", "The link does not name a cue."},
        {"pinwellx://leave?text=Hi", "Note not saved", notACommand},
        {"leave", "Note not saved", notACommand},
        {"file:///etc/passwd", "Command not carried out", notACommand},
        {"", "Command not carried out", notACommand},
    };
    for (const Case& c : cases) {
        const ProgramRun run = desktop.runPinwell({c.url}, 10s);
        EXPECT_EQ(run.end, ProcessEnd::exited(1)) << c.url.left(60);
        EXPECT_TRUE(run.output.contains("pinwell: " + c.summary + ": " + c.reason)) << run.output;
        EXPECT_TRUE(waitForNotice(desktop, c.summary, c.reason)) << c.reason;
    }
    // A cue the program does not hold, once it has read its cues: told back to the sender too.
    ProgramRun unknown;
    EXPECT_TRUE(waitUntil([&] {
        unknown =
            desktop.runPinwell({"pinwell://done?id=3F2504E0-4F89-41D3-9A0C-0305E82C3301"}, 10s);
        return unknown.end == ProcessEnd::exited(1);
    })) << unknown.output;
    EXPECT_TRUE(unknown.output.contains("pinwell: Command not carried out: This cue is no longer "
                                        "available. It may have been deleted."))
        << unknown.output;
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

    // White space around a command does not count, and the usage is there for the asking.
    ASSERT_EQ(desktop.runPinwell({" pinwell://leave?text=Spaced%20out\n"}, 10s).end,
              ProcessEnd::exited(0));
    EXPECT_TRUE(saved(desktop, "Spaced out")) << started.pinwell->logTail();
    const ProgramRun help = desktop.runPinwell({"--help"}, 10s);
    EXPECT_EQ(help.end, ProcessEnd::exited(0));
    EXPECT_TRUE(help.output.startsWith("Usage: pinwell [--help] [pinwell://leave?text=TEXT"))
        << help.output;
}

// A script hands its note over as the bytes its terminal wrote, not escaped: from a terminal set
// to Latin-1, or cut in the middle of a character. Those bytes are no UTF-8 and are refused
// aloud, as they are when escaped, instead of being stored as replacement characters; a note
// written in UTF-8 as it is is saved as written.
TEST(CommandJourney, aNoteWhoseBytesAreNotUtf8IsRefusedAsWrittenToo)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const Started started = startWithTerminal(desktop);
    ASSERT_TRUE(started.application) << started.pinwell->logTail();
    struct Case {
        const char* bytes; // as printf writes them
        int status;
    };
    const Case cases[] = {
        {"pinwell://leave?text=Caf\\351", 1},
        {"pinwell://leave?text=Smile\\360\\237", 1},
        {"pinwell://leave?text=Gr\\303\\274\\303\\237e", 0},
    };
    for (const Case& c : cases) {
        ServiceProcess& shell =
            desktop.launch("sh", "sh",
                           {"-c", QStringLiteral("exec \"$0\" \"$(printf '%1')\"").arg(c.bytes),
                            PrivateDesktop::pinwellBinary()});
        EXPECT_EQ(shell.waitForEnd(20s), ProcessEnd::exited(c.status)) << c.bytes;
        if (c.status == 1) {
            EXPECT_TRUE(shell.logTail().contains(
                "pinwell: Note not saved: The text in the link is not valid UTF-8."))
                << shell.logTail();
        }
    }
    EXPECT_TRUE(saved(desktop, QString::fromUtf8("Grüße"))) << started.pinwell->logTail();
    EXPECT_TRUE(
        waitForNotice(desktop, "Note not saved", "The text in the link is not valid UTF-8."));
    EXPECT_FALSE(storedCueHolding(desktop.home(), QString(QChar::ReplacementCharacter)))
        << PinwellHome::read(desktop.home().cueFile()).toStdString();
}

// The usage asked for beside a note does not drop the note. From a shell with no display (a
// console, a remote login, a timed job) the usage is still there for the asking, and a command
// says why it was not carried out instead of the program ending abruptly.
TEST(CommandJourney, helpBesideACommandAndAStartWithoutADisplayAnswerInWords)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const Started started = startWithTerminal(desktop);
    ASSERT_TRUE(started.application) << started.pinwell->logTail();

    const ProgramRun both = desktop.runPinwell({"pinwell://leave?text=With%20help", "--help"}, 10s);
    EXPECT_EQ(both.end, ProcessEnd::exited(0)) << both.output;
    EXPECT_TRUE(both.output.startsWith("Usage: pinwell")) << both.output;
    EXPECT_TRUE(saved(desktop, "With help")) << started.pinwell->logTail();

    QProcessEnvironment noDisplay;
    noDisplay.insert("DISPLAY", "");
    const QString noDisplayReason = "There is no display to show Pinwell on.";
    struct Case {
        QStringList arguments;
        int status;
        QString output;
    };
    const QList<Case> cases = {
        {{"--help"}, 0, "Usage: pinwell"},
        {{"pinwell://leave?text=Headless"}, 1, "pinwell: Note not saved: " + noDisplayReason},
        {{"--help", "pinwell://library"},
         1,
         "pinwell: Command not carried out: " + noDisplayReason},
        {{}, 1, "pinwell: " + noDisplayReason},
    };
    for (const Case& c : cases) {
        const ProgramRun run = desktop.runPinwell(c.arguments, 10s, noDisplay);
        EXPECT_EQ(run.end, ProcessEnd::exited(c.status)) << c.arguments.join(' ') << run.output;
        EXPECT_TRUE(run.output.contains(c.output)) << run.output;
    }
    EXPECT_FALSE(storedCueHolding(desktop.home(), "Headless"));
}

// The very first start is a script's note: getting started opens and the note is not saved. The
// start says so on standard error, and so does every later note sent while getting started is
// still showing, whose sender fails as well.
TEST(CommandJourney, aNoteSentBeforeGettingStartedIsFinishedIsToldNotSaved)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const QString refusal = "pinwell: Note not saved: Finish getting started first.";
    ServiceProcess& pinwell = desktop.launchPinwell({"pinwell://leave?text=First%20of%20all"});
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << pinwell.logTail();
    ASSERT_TRUE(application->waitForWindow("Getting Started with Pinwell")) << pinwell.logTail();
    EXPECT_TRUE(waitUntil([&] { return pinwell.logTail().contains(refusal); }))
        << pinwell.logTail();

    const ProgramRun later = desktop.runPinwell({"pinwell://leave?text=Meanwhile"}, 10s);
    EXPECT_EQ(later.end, ProcessEnd::exited(1)) << later.output;
    EXPECT_TRUE(later.output.contains(refusal)) << later.output;
    EXPECT_TRUE(waitForNotice(desktop, "Note not saved", "Finish getting started first."));
    EXPECT_FALSE(storedCueHolding(desktop.home(), "First of all"));
    EXPECT_FALSE(storedCueHolding(desktop.home(), "Meanwhile"));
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
    // The same note again is not saved, and its sender hears it once the program has tried.
    const ProgramRun again = desktop.runPinwell({"pinwell://leave?text=Water%20the%20plants"});
    EXPECT_EQ(again.end, ProcessEnd::exited(1)) << again.output;
    EXPECT_TRUE(again.output.contains("pinwell: Note not saved: That cue is already waiting here."))
        << again.output;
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

// A machine so loaded that the running copy stops for a while (here it is stopped outright): a
// note sent meanwhile is handed over again, with more time, and saved. A copy stopped for longer
// than all of that takes nothing: the sending process says that the note was not saved and why, in
// a notification and on standard error, and fails, and does not run beside the stopped copy; once
// the copy goes on, it does not save that note behind the person's back.
TEST(CommandJourney, aBusyRunningCopyIsAskedAgainAndANoteItNeverTakesIsToldNotSaved)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const Started started = startWithTerminal(desktop);
    ASSERT_TRUE(started.application) << started.pinwell->logTail();
    const pid_t copy = pid_t(started.pinwell->pid());

    const auto sendWhileStopped = [&](const QString& url, std::chrono::seconds stopped) {
        ::kill(copy, SIGSTOP);
        std::thread resume([copy, stopped] {
            std::this_thread::sleep_for(stopped);
            ::kill(copy, SIGCONT);
        });
        const ProgramRun run =
            desktop.runPinwell({url}, 30s, {}, PrivateDesktop::WhenBusy::takeTheRefusal);
        resume.join();
        return run;
    };

    const ProgramRun slow = sendWhileStopped("pinwell://leave?text=Slow%20but%20saved", 3s);
    EXPECT_EQ(slow.end, ProcessEnd::exited(0)) << slow.output;
    EXPECT_TRUE(saved(desktop, "Slow but saved")) << started.pinwell->logTail();

    const ProgramRun lost = sendWhileStopped("pinwell://leave?text=Never%20taken", 15s);
    EXPECT_EQ(lost.end, ProcessEnd::exited(1)) << lost.output;
    const QString reason = "Pinwell is running but did not answer in time.";
    EXPECT_TRUE(lost.output.contains("pinwell: Note not saved: " + reason)) << lost.output;
    EXPECT_FALSE(lost.output.contains("already running")) << lost.output;
    EXPECT_TRUE(waitForNotice(desktop, "Note not saved", reason));

    // Hand-overs are taken in the order they came: once a later note is saved, the stale ones
    // were answered.
    ASSERT_EQ(desktop.runPinwell({"pinwell://leave?text=After"}, 10s).end, ProcessEnd::exited(0));
    EXPECT_TRUE(saved(desktop, "After")) << started.pinwell->logTail();
    EXPECT_FALSE(storedCueHolding(desktop.home(), "Never taken"));
    EXPECT_TRUE(started.pinwell->isRunning());
}

// The running copy stores a note and is killed before it has answered its sender (its write is
// held at the rename's return, and the copy is killed once the note is in the file). The sender,
// still waiting, becomes the running copy itself and carries its note out again: it finds the
// note stored under its identity, keeps it once and does not tell the person that the note was
// not saved because it is "already waiting here".
TEST(CommandJourney, aNoteStoredByACopyKilledBeforeItAnsweredCountsAsSavedOnce)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const Started started = startWithTerminal(desktop);
    ASSERT_TRUE(started.application) << started.pinwell->logTail();
    ServiceProcess& heldWrite =
        desktop.launch("held write", "strace",
                       {"-f", "-p", QString::number(started.pinwell->pid()), "-e",
                        "trace=rename,renameat,renameat2", "-e",
                        "inject=rename,renameat,renameat2:delay_exit=30000000", "-o", "/dev/null"});
    ASSERT_TRUE(waitUntil([&] { return heldWrite.logTail().contains("attached"); }));

    const QString note = "Stored before the end";
    ServiceProcess& sender =
        desktop.launchPinwell({"pinwell://leave?text=Stored%20before%20the%20end"});
    ASSERT_TRUE(waitUntil([&] { return storedCueHolding(desktop.home(), note).has_value(); }))
        << started.pinwell->logTail();
    // Killed, and let go at once by strace (killed too), which would otherwise hold it on its
    // way out while it detaches.
    started.pinwell->sendSignal(SIGKILL);
    heldWrite.sendSignal(SIGKILL);
    ASSERT_TRUE(started.pinwell->waitForEnd(10s));
    // The sender, told that the copy it called ended, claims the bus name and runs on as the
    // program. A start made before it has done so may claim the name instead, and the sender then
    // hands its note to that one: the journey goes on once the name is the sender's.
    QDBusConnectionInterface* bus = desktop.sessionBus().interface();
    ASSERT_TRUE(waitUntil([&] {
        return bus->servicePid("org.pinwell.Pinwell").value() == uint(sender.pid());
    })) << sender.logTail();

    // Its own note went before this one.
    const ProgramRun after = desktop.runPinwell({"pinwell://leave?text=After%20the%20end"});
    ASSERT_EQ(after.end, ProcessEnd::exited(0)) << after.output << sender.logTail();
    EXPECT_TRUE(saved(desktop, "After the end")) << sender.logTail();
    EXPECT_TRUE(sender.isRunning()) << sender.logTail();
    int copies = 0;
    for (const QJsonValue& cue : storedCues(desktop.home()).value_or(QJsonArray()))
        copies += storedNoteText(cue.toObject()) == note ? 1 : 0;
    EXPECT_EQ(copies, 1);
    for (const ShownNotification& shown : desktop.notifications().shownSoFar())
        EXPECT_NE(shown.summary, "Note not saved") << shown.body;
    EXPECT_FALSE(sender.logTail().contains("Note not saved")) << sender.logTail();
}

// A note given to the program's first start, which is told to quit (the session ends) while it
// still reads a crowded cue file: the start ends with a failure and says the note was not saved.
// It ends with success only when the note is in the file.
TEST(CommandJourney, aFirstStartToldToQuitBeforeItsNoteIsStoredSaysSoAndFails)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 10000);
    ServiceProcess& pinwell = desktop.launchPinwell({"pinwell://leave?text=Before%20the%20end"});
    // The program is up (it has joined the accessibility bus) and still reads the cue file.
    ASSERT_TRUE(desktop.accessibility().waitForApplication(pinwell.pid())) << pinwell.logTail();
    pinwell.sendSignal(SIGTERM);
    const auto end = pinwell.waitForEnd(60s);
    ASSERT_TRUE(end) << pinwell.logTail();
    if (storedCueHolding(desktop.home(), "Before the end"))
        GTEST_SKIP() << "the note was stored before the program ended: nothing to check";
    EXPECT_EQ(*end, ProcessEnd::exited(1)) << pinwell.logTail();
    EXPECT_TRUE(pinwell.logTail().contains("Pinwell quit before the note was saved."))
        << pinwell.logTail();
}

// A link to a cue opened while the program is still reading a crowded cue file (right after a
// start at login, say): the dashboard opens on that cue once the file is read, instead of saying
// that the cue is no longer available.
TEST(CommandJourney, aCueAskedForWhileTheCueFileIsReadIsShownOnceItIsRead)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 500, "Filler");
    const auto cue = storedCueHolding(desktop.home(), "\"Filler 250\"");
    ASSERT_TRUE(cue);
    const QString url = "pinwell://show?id=" + cue->value("id").toString();

    ServiceProcess& pinwell = desktop.launchPinwell();
    QDBusConnectionInterface* bus = desktop.sessionBus().interface();
    ASSERT_TRUE(waitUntil([&] { return bus->isServiceRegistered("org.pinwell.Pinwell").value(); }))
        << pinwell.logTail();
    EXPECT_FALSE(snapshotCues(desktop.home())) << "the cues were read before the link came";
    ASSERT_TRUE(handOverBurst(desktop, {url}));

    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << pinwell.logTail();
    const auto window = application->waitForWindow("Pinwell Dashboard");
    ASSERT_TRUE(window) << pinwell.logTail();
    EXPECT_TRUE(window->waitFor("label", "Filler 250")) << pinwell.logTail();
    keepScreenshot(desktop.capture(), "show-during-load.png");
    EXPECT_FALSE(window->find("label", "This cue is no longer available."));
}
