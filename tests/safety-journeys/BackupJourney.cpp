#include "Pinwell/storage/CueBackupArchive.h"
#include "e2e/AppShellFixtures.h"
#include "e2e/SettingsWindowSteps.h"
#include "support/e2e/Notices.h"
#include "support/e2e/PrivateDesktop.h"

#include <unistd.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// What Back Up Now… and Export cues… on the Your Data page wrote, pressed as a person does:
// the backup's bytes and the export's text; none where the program did not say it saved them.
struct SavedCopies {
    std::optional<QByteArray> backup;
    std::optional<QString> exported;
};

SavedCopies backUpAndExport(PrivateDesktop& desktop, ServiceProcess& pinwell,
                            const AtspiNode& application)
{
    SavedCopies saved;
    const auto window = openSettingsFromTray(desktop, pinwell, application);
    if (!window || !showSettingsPage(*window, "Privacy settings", "Your Data"))
        return saved;
    const auto backUp = window->waitFor("push button", "Back Up Now…");
    const QString backup = desktop.folder() + "/Pinwell-backup.pinwellbackup";
    if (backUp && backUp->press() && chooseFile(application, "Back Up Now…", backup, "Save") &&
        window->waitFor("label", "Backup saved."))
        saved.backup = PinwellHome::read(backup);
    const auto exportButton = window->waitFor("push button", "Export cues…");
    const QString markdown = desktop.folder() + "/Pinwell-export.md";
    if (exportButton && exportButton->press() &&
        chooseFile(application, "Export cues…", markdown, "Save") &&
        window->waitFor("label", "Export saved."))
        saved.exported = QString::fromUtf8(PinwellHome::read(markdown));
    return saved;
}

} // namespace

// A note from a script holds a NUL character, and a cue from an earlier version holds one in
// its text and in the title of its window, and a file's name holds a terminal's colour escape.
// The script's note is saved without the NUL; Back Up Now… and Export cues… take every cue, the
// backup reads back, and the export holds no control character a terminal would act on.
TEST(BackupJourney, controlCharactersNeverKeepTheProgramsOwnCuesFromABackup)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const PinwellHome& home = desktop.home();
    writeFinishedOnboarding(home);
    Continuation old =
        cueAtApplication("org.gnome.TextEditor", "Text Editor",
                         ContinuationPayload::note(QString::fromUtf8("Bring the\0 keys", 15)), 60);
    old.context.windowTitle = QString::fromUtf8("notes\0.txt", 10);
    // A file whose name holds a terminal's colour escape and a reading-order override.
    const QString fileName =
        QString("evil") + QChar(0x1B) + "[31mRED" + QChar(0x85) + "x" + QChar(0x202E) + "gnp.exe";
    const QString filePath = desktop.folder() + "/" + fileName;
    ASSERT_TRUE(PinwellHome::write(filePath, "x"));
    const Continuation file =
        cueAtApplication("org.gnome.TextEditor", "Text Editor",
                         ContinuationPayload::file(fileName, filePath, QByteArray("bookmark")), 30);
    ASSERT_TRUE(PinwellHome::write(home.cueFile(), ContinuationStore::encode({old, file}, {})));
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(home).has_value(); })) << pinwell.logTail();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);

    ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0U);
    ASSERT_EQ(desktop.runPinwell({"pinwell://leave?text=Call%00%20Anna"}).end,
              ProcessEnd::exited(0));
    ASSERT_TRUE(waitUntil([&] { return storedCueHolding(home, "Call Anna").has_value(); }))
        << pinwell.logTail();
    EXPECT_FALSE(PinwellHome::read(home.cueFile()).contains("Call\\u0000"));

    // The composer the note passed through has closed again before the tray is clicked.
    ASSERT_TRUE(waitUntil([&] {
        return !waitShowing(*application, "text", "What should be here when you come back?", 0ms);
    }));
    const SavedCopies saved = backUpAndExport(desktop, pinwell, *application);
    ASSERT_TRUE(saved.backup) << pinwell.logTail();
    const auto cues = CueBackupArchive::decode(*saved.backup);
    ASSERT_TRUE(cues) << "the backup does not read back";
    EXPECT_EQ(cues.value().size(), 3);
    ASSERT_TRUE(saved.exported) << pinwell.logTail();
    const QString& exported = *saved.exported;
    EXPECT_TRUE(exported.contains("Bring the keys"));
    EXPECT_TRUE(exported.contains(QString("- ") + QChar(0x2068) + "evil[31mREDx" + QChar(0x202E) +
                                  "gnp.exe" + QChar(0x2069)))
        << exported.toStdString();
    EXPECT_FALSE(exported.contains(QChar(0x1B)));
    EXPECT_FALSE(exported.contains(QChar(0x85)));
    // The cue file keeps the name as the file system gives it.
    EXPECT_TRUE(QString::fromUtf8(PinwellHome::read(home.cueFile())).contains("\\u001b[31m"));
}

// A person keeps more cues than a backup once held, among them a link whose address and
// application an earlier version let a NUL and a terminal's escape, bell and hidden hyperlink
// into, and the 120 files of a folder dropped on the pill together. Back Up Now… and Export
// cues… take them all: the backup reads back whole, and the export holds the address with its
// control characters percent-encoded.
TEST(BackupJourney, moreThanTenThousandCuesBackUpAndExportWhole)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const PinwellHome& home = desktop.home();
    writeFinishedOnboarding(home);
    const int count = 10'500;
    QList<Continuation> cues;
    for (int i = 0; i < count; ++i)
        cues.append(cueAtApplication("org.gnome.TextEditor", "Text Editor",
                                     ContinuationPayload::note(QString("Step %1").arg(i + 1)),
                                     count - i));
    const QString address = QString("https://example.com/a") + QChar(u'\0') +
                            "\x1B]8;;https://evil.example/\x07"
                            "b\x1B[31m";
    Continuation link = cueAtApplication(QString("org.mozilla.firefox") + QChar(u'\0'), "Firefox",
                                         ContinuationPayload::link(address), 1);
    cues.append(link);
    const auto dropped = [&](int i) {
        const QString name = QStringLiteral("photo-%1.jpg").arg(i);
        return FileAttachment{QUuid::createUuid(), name, desktop.folder() + "/Photos/" + name,
                              QByteArray("bookmark")};
    };
    const FileAttachment first = dropped(0);
    Continuation files = cueAtApplication(
        "org.gnome.TextEditor", "Text Editor",
        ContinuationPayload::file(first.displayName, first.originalPath, first.bookmarkData), 2);
    files.additionalFileAttachments = QList<FileAttachment>();
    for (int i = 1; i < 120; ++i)
        files.additionalFileAttachments->append(dropped(i));
    cues.append(files);
    ASSERT_TRUE(PinwellHome::write(home.cueFile(), ContinuationStore::encode(cues, {})));
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(home).has_value(); }, 60s))
        << pinwell.logTail();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);

    const SavedCopies saved = backUpAndExport(desktop, pinwell, *application);
    ASSERT_TRUE(saved.backup) << pinwell.logTail();
    const auto backedUp = CueBackupArchive::decode(*saved.backup);
    ASSERT_TRUE(backedUp) << "the backup does not read back";
    EXPECT_EQ(backedUp.value().size(), count + 2);
    ASSERT_TRUE(saved.exported) << pinwell.logTail();
    const QString& exported = *saved.exported;
    EXPECT_EQ(exported.count("\n## Note\n"), count);
    EXPECT_TRUE(exported.contains(
        "\n## Link\n\nhttps://example.com/a%00%1B]8;;https://evil.example/%07b%1B[31m\n"))
        << exported.right(300).toStdString();
    EXPECT_FALSE(exported.contains(QChar(0x1B)));
    EXPECT_FALSE(exported.contains(QChar(0x07)));
    EXPECT_TRUE(exported.contains("\n- photo-0.jpg\n") && exported.contains("\n- photo-119.jpg"));
}
