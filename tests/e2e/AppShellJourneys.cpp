#include "AppShellFixtures.h"
#include "GettingStartedSteps.h"
#include "Platform/Clock.h"
#include "TrayMenuSteps.h"
#include "support/e2e/Notices.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QJsonDocument>
#include <csignal>
#include <thread>
#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QString badID = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C330");
const QString goodID = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");

// URL commands the program must refuse, one of each kind.
QStringList badCommands()
{
    return {"pinwell://leave?text=%20%20%20",
            "pinwell://leave?text=" + QString(2001, u'x'),
            "pinwell://done?id=" + badID,
            "pinwell://show?id=not-a-uuid",
            "pinwell://later?id=" + goodID + "&until=0",
            "pinwell://later?id=" + goodID + "&until=inf",
            "pinwell://later?id=" + goodID + "&until=1e300",
            "pinwell://later?id=" + goodID + "&until=nan",
            "pinwell://open?text=Hi",
            "https://leave?text=Hi"};
}

} // namespace

// Journey 1: a person starts Pinwell for the first time.
TEST(AppShellJourney, aFirstStartShowsGettingStartedAndReadsNoCueUntilItIsFinished)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeCues(desktop.home(), 1);
    const QByteArray cueFile = PinwellHome::read(desktop.home().cueFile());

    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << pinwell.logTail();
    const auto window = application->waitForWindow("Getting Started with Pinwell");
    ASSERT_TRUE(window) << "no getting-started window\n" << pinwell.logTail();
    EXPECT_TRUE(waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }));
    EXPECT_FALSE(snapshotCues(desktop.home())) << "the cues were read before getting started";
    EXPECT_EQ(PinwellHome::read(desktop.home().cueFile()), cueFile);

    ASSERT_TRUE(walkToTheLastStep(*window));
    EXPECT_FALSE(snapshotCues(desktop.home())) << "the cues were read during getting started";
    const auto start = window->waitFor("push button", "Start using Pinwell");
    ASSERT_TRUE(start);
    ASSERT_TRUE(start->press());
    EXPECT_TRUE(
        waitUntil([&] { return storedBool(desktop.home(), "hasCompletedOnboarding") == true; }));
    EXPECT_TRUE(waitUntil([&] { return !window->has(AtspiState::showing); }));
    EXPECT_TRUE(pinwell.isRunning());
}

// Journey 4: commands that make no sense change nothing, however many arrive.
TEST(AppShellJourney, badURLCommandsChangeNothingAndCrashNothing)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 3);
    const QByteArray cueFile = PinwellHome::read(desktop.home().cueFile());

    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }))
        << pinwell.logTail();
    // Each command, and an address of another scheme, is refused by the process that was given
    // it, which says why and ends with a failure.
    for (const QString& url : badCommands()) {
        const ProgramRun run = desktop.runPinwell({url}, 5s);
        EXPECT_EQ(run.end, ProcessEnd::exited(1)) << url;
        EXPECT_TRUE(run.output.startsWith("pinwell: ")) << url << "\n" << run.output;
    }
    QStringList burst;
    while (burst.size() < 10'000)
        burst += badCommands();
    ASSERT_TRUE(handOverBurst(desktop, burst.mid(0, 10'000)));
    // One good command after the burst is still answered.
    ASSERT_EQ(desktop.runPinwell({"pinwell://library"}).end, ProcessEnd::exited(0));
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);
    EXPECT_TRUE(application->waitForWindow("Pinwell Dashboard")) << pinwell.logTail();

    EXPECT_TRUE(pinwell.isRunning());
    EXPECT_EQ(PinwellHome::read(desktop.home().cueFile()), cueFile);
    pinwell.sendSignal(SIGTERM);
    EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0)) << pinwell.logTail();
}

// Journey 5: the pause hot key, the tray menu that follows it, and a note refused aloud.
TEST(AppShellJourney, thePauseHotKeyPausesAndALeaveWhilePausedIsRefusedAloud)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 1);
    const QByteArray cueFile = PinwellHome::read(desktop.home().cueFile());

    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    ASSERT_TRUE(icon) << pinwell.logTail();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);

    ASSERT_TRUE(desktop.input().pressChord("Super+Shift+P"));
    ASSERT_TRUE(waitUntil([&] { return storedBool(desktop.home(), "preferences.paused") == true; }))
        << pinwell.logTail();

    const auto resume = openTrayMenuAt(desktop, pinwell.pid(), *application, "Resume Pinwell");
    ASSERT_TRUE(resume) << "the tray menu does not offer to resume";
    EXPECT_TRUE(resume->has(AtspiState::checked));
    ASSERT_TRUE(desktop.input().pressChord("Escape"));

    const ProgramRun leave = desktop.runPinwell({"pinwell://leave?text=Buy%20milk"});
    EXPECT_EQ(leave.end, ProcessEnd::exited(1));
    EXPECT_TRUE(leave.output.contains(
        "pinwell: Note not saved: Pinwell is paused. Resume Pinwell to leave notes."))
        << leave.output;
    const auto refusal = waitForNotice(desktop, "Note not saved");
    ASSERT_TRUE(refusal) << "no notification said the note was not saved";
    EXPECT_EQ(refusal->body, "Pinwell is paused. Resume Pinwell to leave notes.");
    EXPECT_EQ(PinwellHome::read(desktop.home().cueFile()), cueFile);

    ASSERT_TRUE(desktop.input().pressChord("Super+Shift+P"));
    EXPECT_TRUE(
        waitUntil([&] { return storedBool(desktop.home(), "preferences.paused") == false; }));
}

// Journey 2: a person who has used Pinwell before starts it with three cues stored.
TEST(AppShellJourney, storedCuesReachTheIntegrationSnapshotWhichIsNeverWrittenEmpty)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 3);

    ServiceProcess& pinwell = desktop.launchPinwell();
    QList<qsizetype> seen; // every snapshot read, by its number of cues
    const auto listsThree = [&] {
        if (const auto cues = snapshotCues(desktop.home()))
            seen.append(cues->size());
        return !seen.isEmpty() && seen.last() == 3;
    };
    ASSERT_TRUE(waitUntil(listsThree, 10s)) << pinwell.logTail();
    EXPECT_TRUE(waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }));
    // Long enough for a snapshot of a list not yet loaded to have been written.
    waitUntil([&] { return !listsThree(); }, 1500ms);
    EXPECT_FALSE(seen.contains(0)) << "the snapshot was written empty";
    EXPECT_EQ(snapshotCues(desktop.home())->size(), 3);
}

// Journey 6: the tray menu shows the latest cues, asks before clearing them all, and Quit ends
// the program without writing anything more.
TEST(AppShellJourney, theTrayMenuListsRecentCuesAsksBeforeClearingAndQuitsWithoutWriting)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 4);
    const QByteArray cueFile = PinwellHome::read(desktop.home().cueFile());

    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    ASSERT_TRUE(icon) << pinwell.logTail();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }, 10s));
    const QByteArray settings = PinwellHome::read(desktop.home().settingsFile());

    ASSERT_TRUE(openTrayMenuAt(desktop, pinwell.pid(), *application, "Recent Cues"))
        << pinwell.logTail();
    for (const char* recent : {"Cue 4", "Cue 3", "Cue 2"})
        EXPECT_TRUE(application->find("menu item", recent)) << recent;
    EXPECT_FALSE(application->find("menu item", "Cue 1")) << "more than three recent cues";

    // Asked first: Cancel keeps every cue, Delete moves them all to Recently Deleted.
    for (const char* answer : {"Cancel", "Delete"}) {
        // "Clear All Cues…" is in a submenu, which shows only when pointed at.
        if (QString(answer) == "Delete") {
            ASSERT_TRUE(openTrayMenuAt(desktop, pinwell.pid(), *application, "Recent Cues"));
        }
        const auto clearAll = application->waitFor("menu item", "Clear All Cues…");
        ASSERT_TRUE(clearAll);
        ASSERT_TRUE(clearAll->press());
        const auto question = application->waitForWindow("Pinwell");
        ASSERT_TRUE(question) << "no question before clearing";
        EXPECT_TRUE(question->waitFor("label", "Delete all 4 cues?"));
        EXPECT_TRUE(question->find("label", "Deleted cues go to Recently Deleted in the dashboard "
                                            "and stay there for 30 days."));
        const auto button = question->waitFor("push button", answer);
        ASSERT_TRUE(button) << answer;
        ASSERT_TRUE(button->press());
        EXPECT_TRUE(waitUntil([&] { return !question->has(AtspiState::showing); }));
        if (QString(answer) == "Cancel") {
            EXPECT_EQ(PinwellHome::read(desktop.home().cueFile()), cueFile);
        }
    }
    ASSERT_TRUE(waitUntil([&] { return storedCues(desktop.home())->isEmpty(); }))
        << pinwell.logTail();
    const QJsonObject stored =
        QJsonDocument::fromJson(PinwellHome::read(desktop.home().cueFile())).object();
    EXPECT_EQ(stored.value("recentlyDeleted").toArray().size(), 4);
    const QByteArray cleared = PinwellHome::read(desktop.home().cueFile());

    const auto quit = openTrayMenuAt(desktop, pinwell.pid(), *application, "Quit Pinwell");
    ASSERT_TRUE(quit);
    ASSERT_TRUE(quit->press());
    EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0));
    EXPECT_EQ(PinwellHome::read(desktop.home().cueFile()), cleared);
    EXPECT_EQ(PinwellHome::read(desktop.home().settingsFile()), settings);
}

namespace {

// The stored cue whose note reads `text`; none while there is none.
std::optional<QJsonObject> storedNote(const PinwellHome& home, const QString& text)
{
    return storedCueHolding(home, text);
}

} // namespace

// Journey 3: a launcher leaves a note while a terminal is in front; the note is kept there.
TEST(AppShellJourney, aLeaveCommandSavesTheNoteAtTheApplicationInFront)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 1);
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }))
        << pinwell.logTail();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }, 10s));
    const quint32 terminal =
        desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    ASSERT_NE(terminal, 0U);

    const ProgramRun leave = desktop.runPinwell({"pinwell://leave?text=Buy%20milk"}, 5s);
    EXPECT_EQ(leave.end, ProcessEnd::exited(0));
    std::optional<QJsonObject> note;
    ASSERT_TRUE(
        waitUntil([&] { return (note = storedNote(desktop.home(), "Buy milk")).has_value(); }, 10s))
        << "the note was not saved\n"
        << pinwell.logTail();
    EXPECT_TRUE(
        QJsonDocument(note->value("context").toObject()).toJson().toLower().contains("xterm"))
        << QJsonDocument(*note).toJson().toStdString();
    EXPECT_EQ(storedCues(desktop.home())->size(), 2);
    EXPECT_TRUE(pinwell.isRunning());
}

// A command sent while the running program is stopped: the later process asks again for a while,
// gives up, says the program did not take it, and the program does not perform it once it runs
// again, so a person who sends it again gets one note, not two.
TEST(AppShellJourney, aCommandTheStoppedProgramCouldNotTakeIsNotPerformedWhenItResumes)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 1);
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }, 10s))
        << pinwell.logTail();
    ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0U);

    pinwell.sendSignal(SIGSTOP);
    const ProgramRun refused = desktop.runPinwell({"pinwell://leave?text=Buy%20milk"}, 30s, {},
                                                  PrivateDesktop::WhenBusy::takeTheRefusal);
    pinwell.sendSignal(SIGCONT);
    EXPECT_EQ(refused.end, ProcessEnd::exited(1));
    EXPECT_TRUE(waitForNotice(desktop, "Note not saved", "did not answer in time"))
        << "the later process did not say it gave up";

    // Sent again, and then one more: commands are performed in the order they arrive, so once
    // the last is saved, every earlier one has been dealt with.
    for (const char* url : {"pinwell://leave?text=Buy%20milk", "pinwell://leave?text=Call%20Anna"})
        ASSERT_EQ(desktop.runPinwell({url}, 5s).end, ProcessEnd::exited(0)) << url;
    ASSERT_TRUE(waitUntil([&] { return storedNote(desktop.home(), "Call Anna").has_value(); }, 10s))
        << pinwell.logTail();
    const QJsonArray cues = storedCues(desktop.home()).value_or(QJsonArray());
    QStringList notes;
    for (const QJsonValue& cue : cues)
        notes.append(QJsonDocument(cue.toObject()).toJson().contains("Buy milk") ? "Buy milk"
                                                                                 : "other");
    EXPECT_EQ(notes.count("Buy milk"), 1) << "the note was saved twice";
    EXPECT_EQ(notes.size(), 3);
    EXPECT_TRUE(pinwell.isRunning());
}

// Journey 8: the program is ended while it saves; the cue file holds the list before or after.
TEST(AppShellJourney, endingTheProgramDuringASaveLosesNothing)
{
    for (const auto delay : {0ms, 15ms, 40ms, 80ms}) {
        PrivateDesktop desktop;
        ASSERT_TRUE(desktop.start());
        writeFinishedOnboarding(desktop.home());
        writeCues(desktop.home(), 300);
        ServiceProcess& pinwell = desktop.launchPinwell();
        ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }, 10s))
            << pinwell.logTail();
        ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0U);

        ASSERT_EQ(desktop.runPinwell({"pinwell://leave?text=Buy%20milk"}).end,
                  ProcessEnd::exited(0));
        std::this_thread::sleep_for(delay);
        pinwell.sendSignal(SIGTERM);
        EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0)) << pinwell.logTail();
        const std::optional<QJsonArray> cues = storedCues(desktop.home());
        ASSERT_TRUE(cues) << "the cue file does not read after " << delay.count() << " ms";
        EXPECT_TRUE(cues->size() == 300 || cues->size() == 301) << cues->size();
        EXPECT_EQ(cues->size() == 301, storedNote(desktop.home(), "Buy milk").has_value());
    }
}

// Journey 7: a note left by URL that names a time is saved as it is, as the composer saves it
// without a confirmed reminder. The same text sent to the composer with "new" offers the time;
// the person takes it and leaves the note, and it comes back as a desktop notification when its
// time comes, saying the note as it was saved.
TEST(ReminderJourney, aReminderTakenInTheComposerShowsAsADesktopNotificationAtItsTime)
{
    using namespace pinwell;
    const QString text = QStringLiteral("Call Bob in 2 minutes");
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setBool("preferences.systemNotifications", true);
    writeCues(desktop.home(), 1);
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }, 10s))
        << pinwell.logTail();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);
    ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0U);

    const auto stored = [&](const QString& note) -> std::optional<Continuation> {
        const auto contents =
            ContinuationStore::decode(PinwellHome::read(desktop.home().cueFile()));
        if (!contents)
            return std::nullopt;
        for (const Continuation& cue : contents.value().cues)
            if (const auto* payload = cue.payload.as<ContinuationPayload::Note>();
                payload && payload->text == note)
                return cue;
        return std::nullopt;
    };
    const QString plain = QStringLiteral("Water the plants in 2 minutes");
    ASSERT_EQ(
        desktop.runPinwell({"pinwell://leave?text=Water%20the%20plants%20in%202%20minutes"}).end,
        ProcessEnd::exited(0));
    ASSERT_TRUE(waitUntil([&] { return stored(plain).has_value(); })) << pinwell.logTail();
    EXPECT_FALSE(stored(plain)->noteReminderAt) << "a suggested time became a reminder";

    ASSERT_EQ(desktop.runPinwell({"pinwell://new?text=Call%20Bob%20in%202%20minutes"}).end,
              ProcessEnd::exited(0));
    std::optional<AtspiNode> suggestion;
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& button : application->findAll("push button"))
            if (button.name().startsWith("Set a reminder for "))
                suggestion = button;
        return suggestion.has_value();
    })) << "the composer offered no reminder\n"
        << pinwell.logTail();
    const QDateTime sent = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(suggestion->press());
    const auto leave = application->waitFor("push button", "Leave it here");
    ASSERT_TRUE(leave && leave->press());
    std::optional<Continuation> saved;
    ASSERT_TRUE(waitUntil([&] { return (saved = stored(text)).has_value(); }, 10s))
        << "the note was not saved\n"
        << pinwell.logTail();
    ASSERT_TRUE(saved->noteReminderAt) << "the note was saved without its reminder";
    EXPECT_GE(*saved->noteReminderAt, sent.addSecs(100));
    EXPECT_LE(*saved->noteReminderAt, QDateTime::currentDateTimeUtc().addSecs(121));

    std::optional<ShownNotification> reminder;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Read what was shown only once something was, not on every look.
            const DunstNotifications notifications = desktop.notifications();
            if (notifications.displayedCount().value_or(0) +
                    notifications.historyCount().value_or(0) ==
                0)
                return false;
            for (const ShownNotification& shown : notifications.shownSoFar())
                if (shown.summary.contains("Call Bob") || shown.body.contains("Call Bob"))
                    reminder = shown;
            return reminder.has_value();
        },
        200s))
        << "no notification of the reminder\n"
        << "the program's notifications: "
        << PinwellHome::read(desktop.home().dataFolder() + "/Notifications.json").toStdString()
        << "\n"
        << pinwell.logTail();
    EXPECT_GE(QDateTime::currentDateTimeUtc(), *saved->noteReminderAt) << "shown before its time";
    // The date on its first line, and under it the note exactly as it was saved.
    EXPECT_EQ(reminder->body.split(u'\n').last(), text) << reminder->body.toStdString();
    EXPECT_TRUE(pinwell.isRunning());
}
