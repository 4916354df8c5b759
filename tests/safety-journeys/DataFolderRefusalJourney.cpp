#include "e2e/AppShellFixtures.h"
#include "support/e2e/Notices.h"
#include "support/e2e/PrivateDesktop.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

enum class DataFolder { symbolicLinkToTheCueFile, fullDisk, readOnly, unreadableCueFile };

// The program started with its data folder on a small file system of its own (seen by it alone)
// that holds its cue file and is then filled or made read-only. A process that is not root mounts
// it in a user namespace of its own and runs the program as its own user again, so that the
// session bus knows it.
ServiceProcess& launchOnOwnFileSystem(PrivateDesktop& desktop, DataFolder kind,
                                      const QString& cueFile)
{
    QString script = QStringLiteral(
        "mount -t tmpfs -o size=1m tmpfs \"$1\" && cp \"$2\" \"$1/continuations-v1.json\" || "
        "exit 97; ");
    if (kind == DataFolder::fullDisk)
        script += QStringLiteral("dd if=/dev/zero of=\"$1/filler\" bs=4096 2>/dev/null; ");
    else
        script += QStringLiteral("mount -o remount,ro \"$1\" || exit 97; ");
    QStringList wrapper{"--mount", "--propagation", "private"};
    if (::getuid() == 0) {
        script += QStringLiteral("exec \"$3\"");
    } else {
        wrapper.prepend(QStringLiteral("--map-root-user"));
        script += QStringLiteral("exec unshare --user --map-user=%1 --map-group=%2 -- \"$3\"")
                      .arg(::getuid())
                      .arg(::getgid());
    }
    return desktop.launch(QStringLiteral("pinwell"), QStringLiteral("/usr/bin/unshare"),
                          wrapper + QStringList{"sh", "-c", script, "sh",
                                                desktop.home().dataFolder(), cueFile,
                                                PrivateDesktop::pinwellBinary()});
}

// The program started on a cue file its user may not read (root reads every file: it starts
// without that power).
ServiceProcess& launchOnUnreadableFile(PrivateDesktop& desktop, const QString& cueFile)
{
    QFile::copy(cueFile, desktop.home().cueFile());
    QFile::setPermissions(desktop.home().cueFile(), {});
    if (::getuid() != 0)
        return desktop.launchPinwell();
    return desktop.launch(QStringLiteral("pinwell"), QStringLiteral("setpriv"),
                          {"--bounding-set=-dac_override,-dac_read_search",
                           "--inh-caps=-dac_override,-dac_read_search",
                           PrivateDesktop::pinwellBinary()});
}

} // namespace

// A person's cue file cannot be written, or not read as it is: it is a symbolic link, the disk
// is full, its folder is read-only, they may not read it. A note left from a script is refused
// aloud, to the script and in a notification, and the reason says which it is and what to do; the
// cue file stays as it was.
TEST(DataFolderRefusalJourney, aNoteThatCannotBeSavedSaysWhyAndWhatToDo)
{
    struct Case {
        const char* name;
        DataFolder kind;
        QString reason;
    };
    const Case cases[] = {
        {"a symbolic link", DataFolder::symbolicLinkToTheCueFile,
         "The file couldn’t be opened because it is a symbolic link. Replace the link with the "
         "file itself."},
        {"a full disk", DataFolder::fullDisk,
         "The file couldn’t be saved because the disk is full. Free up some space on it."},
        {"a read-only folder", DataFolder::readOnly,
         "The file couldn’t be saved because its folder is read-only. Make the folder writable."},
        {"a file that may not be read", DataFolder::unreadableCueFile,
         "The file couldn’t be opened because you don’t have permission to view it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateDesktop desktop;
        ASSERT_TRUE(desktop.start());
        const PinwellHome& home = desktop.home();
        writeFinishedOnboarding(home);
        const QString elsewhere = desktop.folder() + "/cues-elsewhere.json";
        writeCues(elsewhere, 2);
        const QByteArray cues = PinwellHome::read(elsewhere);
        ASSERT_TRUE(QDir().mkpath(home.dataFolder()));
        ServiceProcess* pinwell = nullptr;
        if (c.kind == DataFolder::symbolicLinkToTheCueFile) {
            ASSERT_TRUE(QFile::link(elsewhere, home.cueFile()));
            pinwell = &desktop.launchPinwell();
        } else if (c.kind == DataFolder::unreadableCueFile) {
            pinwell = &launchOnUnreadableFile(desktop, elsewhere);
        } else {
            pinwell = &launchOnOwnFileSystem(desktop, c.kind, elsewhere);
        }
        const auto application = desktop.accessibility().waitForApplication(pinwell->pid());
        if (!application && pinwell->logTail().isEmpty() && !pinwell->isRunning())
            GTEST_SKIP() << "this system lets no test mount a file system of its own";
        ASSERT_TRUE(application) << pinwell->logTail().toStdString();

        ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0U);
        const ProgramRun leave =
            desktop.runPinwell({"pinwell://leave?text=Call%20the%20bank"}, 30s);
        EXPECT_EQ(leave.end, ProcessEnd::exited(1)) << leave.output;
        EXPECT_TRUE(leave.output.contains("pinwell: Note not saved: ")) << leave.output;
        EXPECT_TRUE(leave.output.contains(c.reason)) << leave.output;
        EXPECT_TRUE(waitForNotice(desktop, "Note not saved", c.reason));

        // The cue file as the program sees it, in its own file system.
        const QString seen =
            c.kind == DataFolder::symbolicLinkToTheCueFile
                ? elsewhere
                : QStringLiteral("/proc/%1/root%2").arg(pinwell->pid()).arg(home.cueFile());
        EXPECT_EQ(PinwellHome::read(seen), cues) << "the cue file stays as it was";
        if (c.kind == DataFolder::symbolicLinkToTheCueFile) {
            EXPECT_TRUE(QFileInfo(home.cueFile()).isSymLink());
        } else {
            const QStringList left =
                QDir(QFileInfo(seen).absolutePath()).entryList(QDir::Files | QDir::Hidden);
            EXPECT_EQ(left.filter("continuations-v1.json.").size(), 0)
                << "no half-written file is left: " << left.join(' ').toStdString();
        }
    }
}
