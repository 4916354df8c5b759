#include "support/e2e/PrivateDesktop.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/stat.h>
#include <utime.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// A file as an interrupted save of an earlier run left it: written an hour ago.
bool writeLeftover(const QString& file, const QByteArray& bytes)
{
    if (!PinwellHome::write(file, bytes))
        return false;
    const time_t hourAgo = time(nullptr) - 3600;
    const utimbuf times{hourAgo, hourAgo};
    return ::utime(QFile::encodeName(file).constData(), &times) == 0;
}

} // namespace

// The computer lost power while Pinwell was saving: beside the cue file and the settings lie the
// half-written copies of the saves, each as large as its file and holding cues the person may
// have deleted since. The next start removes them and leaves the files themselves alone.
TEST(InterruptedSaveJourney, theNextStartRemovesWhatInterruptedSavesLeftBehind)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const PinwellHome& home = desktop.home();
    const QByteArray cueFile =
        R"({"schemaVersion": 1, "continuations": [], "recentlyDeleted": []})";
    ASSERT_TRUE(PinwellHome::write(home.cueFile(), cueFile));
    const QStringList leftovers = {
        home.dataFolder() + "/.continuations-v1.json.Xy12Zq",
        home.dataFolder() + "/.continuations-v1.json.aa00BB",
        home.dataFolder() + "/LinkPreviews/.8F1C2D3E-0000-4000-8000-000000000001.json.k9L8m7",
        home.configHome() + "/Pinwell/.defaults.json.aB3dE4",
    };
    for (const QString& leftover : leftovers)
        ASSERT_TRUE(writeLeftover(leftover, R"({"schemaVersion": 1, "continuations": [{"a)"));

    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    ASSERT_TRUE(icon) << "no tray icon in the panel\n" << pinwell.logTail();
    for (const QString& leftover : leftovers)
        EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    EXPECT_EQ(PinwellHome::read(home.cueFile()), cueFile);

    pinwell.sendSignal(SIGTERM);
    EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0)) << pinwell.logTail();
}
