#include "e2e/AppShellFixtures.h"
#include "support/e2e/Notices.h"
#include "support/e2e/PrivateDesktop.h"

#include <QDir>
#include <csignal>
#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

QStringList keptCopies(const PinwellHome& home)
{
    return QDir(home.configHome() + "/Pinwell").entryList({"defaults.json.unreadable*"});
}

} // namespace

// The settings file of a person who has used Pinwell for a while is damaged, twice. Each start
// says that the settings were reset and where the damaged file was kept; both damaged files are
// kept; and the person is not sent through getting started again, so notes keep being saved.
TEST(SettingsFileJourney, aDamagedSettingsFileIsKeptAndToldAndGettingStartedStaysDone)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const PinwellHome& home = desktop.home();
    writeCues(home, 2);
    const QList<QByteArray> damages = {QByteArray("{\"version\": 1, \"values\": {\"a\": {\"bo"),
                                       QByteArray("\x00\x01 not settings", 15)};
    for (qsizetype i = 0; i < damages.size(); ++i) {
        ASSERT_TRUE(PinwellHome::write(home.settingsFile(), damages[i]));
        const QString kept = home.settingsFile() + ".unreadable" + (i ? QString(".%1").arg(i) : "");
        ServiceProcess& pinwell = desktop.launchPinwell();
        const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
        ASSERT_TRUE(application);
        EXPECT_TRUE(waitForNotice(desktop, "Settings reset", kept + "."))
            << "no notice names " << kept << "\n"
            << pinwell.logTail();
        ASSERT_TRUE(waitUntil([&] { return snapshotCues(home).has_value(); }))
            << "the cues were not loaded\n"
            << pinwell.logTail();
        EXPECT_FALSE(application->find("frame", "Getting Started"));

        ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0U);
        const QString note = QString("Noted after damage %1").arg(i + 1);
        const QString url = "pinwell://leave?text=" + QString(QUrl::toPercentEncoding(note));
        ASSERT_EQ(desktop.runPinwell({url}).end, ProcessEnd::exited(0));
        EXPECT_TRUE(waitUntil([&] { return storedCueHolding(home, note).has_value(); }))
            << pinwell.logTail();
        pinwell.sendSignal(SIGTERM);
        ASSERT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0));
        EXPECT_EQ(storedBool(home, "hasCompletedOnboarding"), true);
    }
    EXPECT_EQ(keptCopies(home),
              (QStringList{"defaults.json.unreadable", "defaults.json.unreadable.1"}));
    EXPECT_EQ(PinwellHome::read(home.settingsFile() + ".unreadable.1"),
              QByteArray("\x00\x01 not settings", 15));
}

// The settings folder cannot be written (a file stands in its place: permissions would not
// stop root, who may run the tests). Pausing with the hot key still pauses, and the person is
// told that the settings could not be saved, instead of finding the pause gone after a restart.
TEST(SettingsFileJourney, settingsThatCannotBeSavedAreTold)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const PinwellHome& home = desktop.home();
    writeFinishedOnboarding(home);
    writeCues(home, 1);
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(home).has_value(); })) << pinwell.logTail();
    const QString folder = home.configHome() + "/Pinwell";
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(PinwellHome::write(folder, "in the way"));

    ASSERT_TRUE(desktop.input().pressChord("Super+Shift+P"));
    const auto notice = waitForNotice(desktop, "Settings not saved", "defaults.json");
    ASSERT_TRUE(notice) << pinwell.logTail();
    EXPECT_TRUE(notice->body.contains(home.settingsFile())) << notice->body;

    ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0U);
    const ProgramRun leave = desktop.runPinwell({"pinwell://leave?text=Buy%20milk"});
    EXPECT_EQ(leave.end, ProcessEnd::exited(1));
    EXPECT_TRUE(leave.output.contains("pinwell: Note not saved: Pinwell is paused."))
        << leave.output;
    EXPECT_TRUE(waitForNotice(desktop, "Note not saved", "Pinwell is paused"));
}
