// The real program tried as an attacker and an unlucky person would. Each run prints its figures;
// a failure is a fault to mend. Sizes can be raised: PINWELL_STRESS_KILLS (kills during saves),
// PINWELL_STRESS_KILL_CUES (the cues of the file they save), PINWELL_STRESS_RACES (two copies
// started together).
#include "Pinwell/storage/ContinuationStore.h"
#include "StressScenarios.h"
#include "e2e/AppShellFixtures.h"
#include "support/e2e/Notices.h"
#include "support/e2e/PrivateDesktop.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

int setting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The notes of a cue file; none when it does not read.
std::optional<QSet<QString>> storedNotes(const QString& file)
{
    const auto contents = ContinuationStore::decode(PinwellHome::read(file));
    if (!contents)
        return std::nullopt;
    QSet<QString> notes;
    for (const Continuation& cue : contents.value().cues)
        if (const auto* note = cue.payload.as<ContinuationPayload::Note>())
            notes.insert(note->text);
    return notes;
}

// The temporary files of saves of the cue file.
QStringList temporaryFiles(const PinwellHome& home)
{
    return QDir(home.dataFolder())
        .entryList({".continuations-v1.json.*"}, QDir::Hidden | QDir::Files);
}

bool loaded(const PinwellHome& home)
{
    return waitUntil([&] { return snapshotCues(home).has_value(); }, 20s);
}

void terminal(PrivateDesktop& desktop)
{
    desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
}

} // namespace

// Saves interrupted by SIGKILL: the cue file is never torn, no cue saved before a kill is gone
// after it, and every start after a kill succeeds.
TEST(Stress, killsDuringSaves)
{
    const int kills = setting("PINWELL_STRESS_KILLS", 230);
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.trayHost = false, .accessibility = false}));
    const PinwellHome& home = desktop.home();
    writeFinishedOnboarding(home);
    writeCues(home, setting("PINWELL_STRESS_KILL_CUES", 800));
    terminal(desktop);
    int torn = 0;
    int lost = 0;
    int failedStarts = 0;
    int found = 0;
    int leftovers = 0;
    const int before = int(storedNotes(home.cueFile())->size());
    QRandomGenerator random(45);
    for (int kill = 0; kill < kills; ++kill) {
        if (QFile::exists(home.integrationSnapshot()))
            QFile::remove(home.integrationSnapshot());
        // What the killed save left; the new start's own saves may be under way when it is
        // counted again, so only these are looked for.
        const QStringList killedSaves = temporaryFiles(home);
        found += int(killedSaves.size());
        ServiceProcess& pinwell = desktop.launchPinwell();
        if (!loaded(home)) {
            ++failedStarts;
            std::printf("  a start after kill %d did not load:\n%s\n", kill,
                        qPrintable(pinwell.logTail()));
            pinwell.stop();
            continue;
        }
        const QStringList afterStart = temporaryFiles(home);
        for (const QString& name : killedSaves)
            leftovers += afterStart.contains(name) ? 1 : 0;
        const QSet<QString> saved = storedNotes(home.cueFile()).value_or(QSet<QString>());
        QStringList burst;
        for (int i = 0; i < 16; ++i)
            burst.append(QStringLiteral("pinwell://leave?text=kill-%1-%2").arg(kill).arg(i));
        handOverBurst(desktop, burst);
        std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(400)));
        pinwell.sendSignal(SIGKILL);
        pinwell.waitForEnd(5s);
        const auto after = storedNotes(home.cueFile());
        if (!after) {
            ++torn;
            break;
        }
        lost += int((saved - *after).size());
    }
    const int after = int(storedNotes(home.cueFile()).value_or(QSet<QString>()).size());
    std::printf(
        "kills during saves: %d kills, cue file %d -> %d cues, %d torn files, %d lost "
        "cues, %d failed starts, %d temporary files of killed saves found before a start, %d of "
        "them still there after it\n",
        kills, before, after, torn, lost, failedStarts, found, leftovers);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(failedStarts, 0);
    EXPECT_EQ(leftovers, 0);
}

// Damaged cue files: each is kept byte for byte, the program keeps running and says so when a
// note cannot be saved, and it ends cleanly.
TEST(Stress, damagedCueFiles)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.trayHost = false, .accessibility = false}));
    const PinwellHome& home = desktop.home();
    writeFinishedOnboarding(home);
    writeCues(home, 3);
    const QByteArray good = PinwellHome::read(home.cueFile());
    terminal(desktop);
    int kept = 0;
    int told = 0;
    int cleanEnds = 0;
    int readable = 0;
    const QList<stress::DamagedFile> files = stress::damagedCueFiles(good);
    for (const stress::DamagedFile& damaged : files) {
        QFile::remove(home.cueFile());
        QDir(home.cueFile()).removeRecursively();
        const QString elsewhere = desktop.folder() + "/elsewhere.json";
        if (damaged.link) {
            PinwellHome::write(elsewhere, good);
            QFile::link(elsewhere, home.cueFile());
        } else if (damaged.folder) {
            QDir().mkpath(home.cueFile() + "/inside");
        } else {
            PinwellHome::write(home.cueFile(), damaged.bytes);
        }
        const QByteArray bytes = PinwellHome::read(home.cueFile());
        // A file the program's reader takes is no damaged file: the note is simply saved.
        if (!damaged.link && !damaged.folder && ContinuationStore::decode(bytes)) {
            ++readable;
            continue;
        }
        qint64 lastShown = 0;
        for (const ShownNotification& shown : desktop.notifications().shownSoFar())
            lastShown = std::max(lastShown, shown.id);
        ServiceProcess& pinwell = desktop.launchPinwell();
        waitUntil([&] {
            return desktop.sessionBus().interface()->isServiceRegistered("org.pinwell.Pinwell");
        });
        desktop.runPinwell({"pinwell://leave?text=Probe"});
        const bool refusedAloud =
            waitForNotice(desktop, "Note not saved", {}, lastShown).has_value();
        told += refusedAloud ? 1 : 0;
        pinwell.sendSignal(SIGTERM);
        cleanEnds += pinwell.waitForEnd(10s) == ProcessEnd::exited(0) ? 1 : 0;
        const bool same = damaged.link ? QFileInfo(home.cueFile()).isSymLink() &&
                                             PinwellHome::read(elsewhere) == good
                          : damaged.folder ? QFileInfo(home.cueFile()).isDir()
                                           : PinwellHome::read(home.cueFile()) == bytes;
        kept += same ? 1 : 0;
        if (!same || !refusedAloud)
            std::printf("  %s: %s%s\n", qPrintable(damaged.name), same ? "" : "changed ",
                        refusedAloud ? "" : "not told");
    }
    const int damagedKinds = int(files.size()) - readable;
    std::printf("damaged cue files: %d kinds (%d more the reader takes as they are), %d kept byte "
                "for byte, %d refused a note aloud, %d ended cleanly\n",
                damagedKinds, readable, kept, told, cleanEnds);
    EXPECT_EQ(kept, damagedKinds);
    EXPECT_EQ(told, damagedKinds);
    EXPECT_EQ(cleanEnds, damagedKinds);
}

// Hostile URL commands, each from a process of its own, then a flood handed over at once: no
// crash, no hang, the cue file always reads, and the program still answers afterwards.
TEST(Stress, hostileCommands)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.trayHost = false}));
    const PinwellHome& home = desktop.home();
    writeFinishedOnboarding(home);
    writeCues(home, 3);
    terminal(desktop);
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(loaded(home)) << pinwell.logTail();
    const QStringList urls = stress::hostileCommands();
    int hangs = 0;
    int refused = 0;
    int tooLongForAnArgument = 0;
    for (const QString& url : urls) {
        // Linux refuses to start a program with one argument over 128 KiB (MAX_ARG_STRLEN):
        // such a command reaches the program only by the hand-over, in the flood below.
        if (url.toUtf8().size() >= 128 * 1024) {
            ++tooLongForAnArgument;
            continue;
        }
        const ProgramRun run = desktop.runPinwell({url}, 20s);
        hangs += run.end ? 0 : 1;
        refused += run.end == ProcessEnd::exited(1) ? 1 : 0;
    }
    const bool aliveAfterEach = pinwell.isRunning();
    QStringList flood;
    for (int i = 0; flood.size() < 2500; ++i)
        flood.append(urls[i % urls.size()]);
    const bool floodTaken = handOverBurst(desktop, flood);
    const ProgramRun library = desktop.runPinwell({"pinwell://library"}, 20s);
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    const bool answers = application && application->waitForWindow("Pinwell Dashboard", 60s);
    const bool reads = storedNotes(home.cueFile()).has_value();
    const bool crashed = !pinwell.isRunning();
    std::printf(
        "hostile commands: %d sent one by one (%d refused with a reason, %d hangs; %d "
        "more too long for a command line), %d flooded at once; %s, the cue file %s, the "
        "program %s\n",
        int(urls.size()) - tooLongForAnArgument, refused, hangs, tooLongForAnArgument,
        int(flood.size()), crashed ? "crashed" : "0 crashes", reads ? "reads" : "does not read",
        answers && library.end == ProcessEnd::exited(0) ? "still answers" : "does not answer");
    EXPECT_TRUE(aliveAfterEach);
    EXPECT_EQ(hangs, 0);
    EXPECT_TRUE(floodTaken);
    EXPECT_FALSE(crashed) << pinwell.logTail();
    EXPECT_TRUE(reads);
    EXPECT_TRUE(answers);
}

// Two copies started at the same moment on a computer where Pinwell never ran, one on the
// session bus and one on another bus or none: exactly one runs, the other says so and ends,
// and every note the running one took is saved.
TEST(Stress, twoCopyRaces)
{
    const int races = setting("PINWELL_STRESS_RACES", 20);
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.trayHost = false, .accessibility = false}));
    terminal(desktop);
    int bothRan = 0;
    int neitherRan = 0;
    int lost = 0;
    int refusedAloud = 0;
    for (int race = 0; race < races; ++race) {
        const QString root = QStringLiteral("%1/race-%2").arg(desktop.folder()).arg(race);
        const PinwellHome home(root);
        writeFinishedOnboarding(home);
        QProcessEnvironment folders;
        folders.insert("XDG_DATA_HOME", home.dataHome());
        folders.insert("XDG_CONFIG_HOME", home.configHome());
        // Another login's bus on even races, no bus at all on odd ones.
        QString otherBus = QStringLiteral("unix:path=/nonexistent");
        if (race % 2 == 0) {
            const QString socket = root + "/bus";
            desktop.launch("dbus", "dbus-daemon",
                           {"--session", "--nofork", "--address=unix:path=" + socket});
            if (waitUntil([&] { return QFileInfo::exists(socket); }))
                otherBus = "unix:path=" + socket;
        }
        const QString a = QStringLiteral("race-%1-A").arg(race);
        const QString b = QStringLiteral("race-%1-B").arg(race);
        ServiceProcess& first = desktop.launch("pinwell", "env",
                                               {"XDG_DATA_HOME=" + home.dataHome(),
                                                "XDG_CONFIG_HOME=" + home.configHome(),
                                                PINWELL_PROGRAM, "pinwell://leave?text=" + a});
        ServiceProcess& second = desktop.launch(
            "pinwell", "env",
            {"XDG_DATA_HOME=" + home.dataHome(), "XDG_CONFIG_HOME=" + home.configHome(),
             "DBUS_SESSION_BUS_ADDRESS=" + otherBus, PINWELL_PROGRAM, "pinwell://leave?text=" + b});
        waitUntil([&] { return !first.isRunning() || !second.isRunning(); }, 15s);
        const bool firstRuns = first.isRunning();
        const bool secondRuns = second.isRunning();
        bothRan += firstRuns && secondRuns ? 1 : 0;
        neitherRan += !firstRuns && !secondRuns ? 1 : 0;
        QStringList taken;
        if (firstRuns) {
            taken.append(a);
            refusedAloud += second.waitForEnd(1s) == ProcessEnd::exited(1) ? 1 : 0;
            for (int i = 0; i < 3; ++i) {
                const QString note = QStringLiteral("%1-later-%2").arg(a).arg(i);
                if (desktop.runPinwell({"pinwell://leave?text=" + note}, 10s, folders).end ==
                    ProcessEnd::exited(0))
                    taken.append(note);
            }
        } else if (secondRuns) {
            taken.append(b);
            refusedAloud += first.waitForEnd(1s) == ProcessEnd::exited(1) ? 1 : 0;
        }
        waitUntil([&] {
            const auto notes = storedNotes(home.cueFile());
            return notes && std::all_of(taken.begin(), taken.end(),
                                        [&](const QString& note) { return notes->contains(note); });
        });
        first.stop();
        second.stop();
        const QSet<QString> notes = storedNotes(home.cueFile()).value_or(QSet<QString>());
        for (const QString& note : taken)
            lost += notes.contains(note) ? 0 : 1;
    }
    std::printf("two-copy races: %d races, %d with both copies running, %d with none, %d lost "
                "notes, %d refused copies that said so\n",
                races, bothRan, neitherRan, lost, refusedAloud);
    EXPECT_EQ(bothRan, 0);
    EXPECT_EQ(neitherRan, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(refusedAloud, races);
}
