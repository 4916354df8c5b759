/*
 * Drives the cue data area through its buttons, with real files in a temporary folder. A press
 * runs an operation bound to the controller's model and asks a file chooser for a path; the
 * outcome arrives later with the finished signal, and only then do the tests read the message, the
 * preview and the files. A restore takes two such rounds: the first reads the file and shows a
 * preview, the second brings the cues back. Most tests use the fixture's chooser, which answers at
 * once, while the last two install the one that picks between the desktop's dialog and Qt's.
 */
#include "ControllerFixture.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/settings/CueDataSettingsView.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/fake/FakeFileChooser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace pinwell::test {
namespace {

using controller::noteAt;
using controller::window;

// The cue data area over an in-memory controller, with a file dialog that answers at once with
// the file a test names (none: the person cancels) and a confirmation that always restores.
struct CueDataSettings : ::testing::Test {
    // Declared before the view, and so destroyed after it: the view's operations hold a plain
    // pointer to this controller's model.
    controller::Controller controller;
    QTemporaryDir folder;
    std::optional<QString> answer;
    QList<CueDataFileRequest> requests;
    std::unique_ptr<CueDataSettingsView> view;

    void SetUp() override
    {
        // The answer is read when the view asks for a file, not when the view is built, so a test
        // can set or change it at any time before a press.
        show([this](QWidget*, const CueDataFileRequest& request,
                    std::function<void(std::optional<QUrl>)> chosen) {
            requests.append(request);
            chosen(answer ? std::optional(QUrl::fromLocalFile(*answer)) : std::nullopt);
        });
    }
    // Shows the area with `chooseFile` for its files.
    void show(CueDataSettingsView::FileChooser chooseFile)
    {
        NotchViewModel* model = controller.model.get();
        // The old view goes before the new one is made, so two views never work on the same model.
        // Pointers and signal spies taken from the old view are dead afterwards; a test that calls
        // show() takes them later.
        view.reset();
        view = std::make_unique<CueDataSettingsView>(
            controller.language,
            CueDataSettingsView::Operations{[model] { return model->cues().loadBackupSnapshot(); },
                                            [model](QList<Continuation> cues) {
                                                return model->cues().prepareBackupRestore(
                                                    std::move(cues));
                                            },
                                            [model](QList<Continuation> cues) {
                                                return model->cues().restoreBackup(std::move(cues));
                                            }},
            std::move(chooseFile),
            [](QWidget*, std::function<void(bool)> restore) { restore(true); });
        view->resize(600, 500);
        view->show();
    }
    void TearDown() override { view.reset(); }

    QString path(const QString& name) const { return folder.filePath(name); }

    // Runs `action` and waits until the area has stored the operation's outcome. The bound is
    // for an operation that never ends: a library of 270 MB takes seconds in a sanitizer build.
    void run(const std::function<void()>& action)
    {
        // The spy has to exist before the action runs, or a signal sent during the action would be
        // missed.
        QSignalSpy finished(view.get(), &CueDataSettingsView::finished);
        action();
        // wait() looks for a further signal, so it is called only if none has come yet; otherwise
        // it would sit out the whole minute. A failed assertion here leaves run() but not the test
        // that called it.
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(60000));
        }
        // Lets work queued behind the signal finish before the caller reads the widgets.
        QCoreApplication::processEvents();
    }

    // Finds a button by the exact text it shows, including the "…" character and in the language
    // now chosen. Hidden buttons are skipped, and null means that none matches.
    QAbstractButton* button(const QString& text) const
    {
        for (auto* candidate : view->findChildren<QAbstractButton*>())
            if (candidate->text() == text && candidate->isVisibleTo(view.get()))
                return candidate;
        return nullptr;
    }
    // A label that is missing and one that is hidden both give an empty string, so comparing with
    // QString() checks that the person sees no such text.
    QString shown(const char* objectName) const
    {
        auto* label = view->findChild<QLabel*>(QString::fromLatin1(objectName));
        return label && label->isVisibleTo(view.get()) ? label->text() : QString();
    }
};

TEST_F(CueDataSettings, backUpDeleteAllAndRestoreBringsTheCuesBack)
{
    const QList<Continuation> cues{noteAt(window("org.example.Mail")),
                                   noteAt(window("org.example.Notes"), 30)};
    controller.load(cues);
    answer = path("Pinwell-backup.pinwellbackup");
    run([&] { button("Back Up Now…")->click(); });
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, CueDataFileRequest::Kind::save);
    EXPECT_EQ(requests[0].proposedName, "Pinwell-backup.pinwellbackup");
    EXPECT_EQ(requests[0].defaultSuffix, "pinwellbackup");
    EXPECT_EQ(view->message(), "Backup saved.");
    EXPECT_TRUE(QFile::exists(*answer));

    NotchViewModel* model = controller.model.get();
    // The deletion is queued, so the library is read only after settle(). The test stops if a cue
    // is left, because the counts below depend on an empty library.
    model->cues().enqueueMutation([model] { return model->cues().deleteAllCueData(); });
    controller.settle();
    ASSERT_TRUE(controller.model->cues().continuations().isEmpty());

    // The answer still names the file just saved, which now serves as the file to open.
    run([&] { button("Restore Backup…")->click(); });
    EXPECT_EQ(requests.last().kind, CueDataFileRequest::Kind::open);
    ASSERT_TRUE(view->preview());
    // Cues removed by deleting all data count as ready to restore, not as "deleted": two were
    // saved and both can come back.
    EXPECT_EQ(shown("CueDataPreviewCounts"), "Ready to restore: 2 · Already present or deleted: 0");
    EXPECT_TRUE(button("Restore cues")->isEnabled());
    // The second round: only this press changes the library, and the preview goes away with it.
    run([&] { button("Restore cues")->click(); });
    EXPECT_EQ(view->message(), "Restored: 2 · Skipped: 0");
    EXPECT_FALSE(view->preview());
    EXPECT_EQ(shown("CueDataPreviewCounts"), QString()) << "the preview is gone";
    controller.settle();
    EXPECT_EQ(controller.model->cues().continuations().size(), 2);
}

TEST_F(CueDataSettings, exportsMarkdownUnderItsOwnName)
{
    controller.load({noteAt(window("org.example.Mail"))});
    answer = path("Pinwell-export.md");
    run([&] { button("Export cues…")->click(); });
    // value(0) gives an empty request if no dialog was asked for, so the comparison fails and the
    // test does not crash.
    EXPECT_EQ(requests.value(0).proposedName, "Pinwell-export.md");
    EXPECT_EQ(requests.value(0).defaultSuffix, "md");
    EXPECT_EQ(view->message(), "Export saved.");
    QFile file(*answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("# Pinwell\n"));
}

TEST_F(CueDataSettings, aCancelledDialogWritesNothingAndSaysNothing)
{
    controller.load({noteAt(window("org.example.Mail"))});
    // No answer is set, so the chooser reports a cancel. The view has to send finished for that
    // too, or run() would wait until its limit.
    run([&] { button("Back Up Now…")->click(); });
    EXPECT_FALSE(view->isBusy());
    // There is no message at all, which is different from an empty one.
    EXPECT_EQ(view->message(), std::nullopt);
    // Looks at the whole folder, so a file left under another name would be noticed as well.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_EQ(shown("CueDataMessage"), QString());
}

TEST_F(CueDataSettings, alreadyPresentCuesAreCountedAndCannotBeRestoredAgain)
{
    // One of the two cues refers to a file, so the backup does contain a file reference. The note
    // about such references must still stay hidden, because that cue is not going to be restored.
    Continuation file = noteAt(window("org.example.Files"));
    file.payload = ContinuationPayload::file("Plan.pdf", "/home/ana/Plan.pdf");
    const QList<Continuation> cues{noteAt(window("org.example.Mail")), file};
    controller.load(cues);
    answer = path("backup.pinwellbackup");
    run([&] { button("Back Up Now…")->click(); });
    // Nothing was deleted since the backup, so both cues are still there: 0 to restore, 2 already
    // present.
    run([&] { button("Restore Backup…")->click(); });
    ASSERT_TRUE(view->preview());
    EXPECT_EQ(shown("CueDataPreviewCounts"), "Ready to restore: 0 · Already present or deleted: 2");
    EXPECT_FALSE(button("Restore cues")->isEnabled());
    bool fileNote = false;
    for (QLabel* label : view->findChildren<QLabel*>())
        fileNote |= label->text().startsWith("This backup contains file references") &&
                    label->isVisibleTo(view.get());
    EXPECT_FALSE(fileNote) << "a file cue already present does not count";

    // Pressed without run(): cancelling clears the preview within the click and starts no
    // operation to wait for.
    button("Cancel")->click();
    EXPECT_FALSE(view->preview());
}

TEST_F(CueDataSettings, aRefusedFileSaysWhyAndLeavesNoPreview)
{
    // Valid JSON that lacks the fields of a backup.
    QFile notBackup(path("notes.json"));
    ASSERT_TRUE(notBackup.open(QIODevice::WriteOnly));
    notBackup.write(R"({"hello": "world"})");
    notBackup.close();
    QFile otherVersion(path("v2.pinwellbackup"));
    ASSERT_TRUE(otherVersion.open(QIODevice::WriteOnly));
    // The right format name with schema version 2, so that only the version is a reason to refuse
    // it.
    otherVersion.write(
        R"({"format":"com.pinwell.cues-backup","schemaVersion":2,"createdAt":0,"cues":[]})");
    otherVersion.close();
    // The link leads to the file that is not a backup. Its expected sentence is about the link and
    // not the contents, so the link has to be noticed before what it points to is judged.
    ASSERT_TRUE(QFile::link(path("notes.json"), path("link.pinwellbackup")));

    const struct {
        QString file;
        QString sentence;
    } cases[] = {
        {"notes.json", "This backup could not be read safely. Your cues have not changed."},
        {"v2.pinwellbackup", "This backup uses an unsupported format or version."},
        {"link.pinwellbackup", "Choose a regular local file, not a symbolic link."},
    };
    // One view takes the three files in turn, so each message must replace the one before it and
    // the view must be ready again after a refusal.
    for (const auto& c : cases) {
        answer = path(c.file);
        run([&] { button("Restore Backup…")->click(); });
        EXPECT_EQ(view->message(), c.sentence) << c.file.toStdString();
        EXPECT_EQ(shown("CueDataMessage"), c.sentence);
        EXPECT_FALSE(view->preview());
        EXPECT_FALSE(view->isBusy());
    }
}

TEST_F(CueDataSettings, aLibraryBeyondTheSafetyLimitIsToldSoAndNothingIsWritten)
{
    // Nine notes of 30,000,000 characters (one text, shared): past the limit of all texts.
    const QString text(30'000'000, 'a');
    QList<Continuation> cues;
    // 9 times 30,000,000 is 270,000,000 characters. QString shares its data between copies, so the
    // library holds the text in memory only once.
    for (int i = 0; i < 9; ++i) {
        Continuation cue = noteAt(window("org.example.Mail"), i);
        cue.payload = ContinuationPayload::note(text);
        cues.append(cue);
    }
    // Guards the test's own premise: if the limit is raised past this size, the test stops here
    // and not at a puzzling later check.
    ASSERT_GT(9 * 30'000'000LL, CueBackupArchive::maxBytes);
    controller.load(cues);
    answer = path("big.pinwellbackup");
    run([&] { button("Back Up Now…")->click(); });
    // The size is judged before a file is asked for, so the chooser never hears of the backup.
    EXPECT_TRUE(requests.isEmpty()) << "no dialog opens for a backup that cannot be made";
    EXPECT_FALSE(QFile::exists(*answer));
    ASSERT_TRUE(view->message());
    EXPECT_TRUE(view->message()->startsWith("Your library is larger than a backup or export can "
                                            "hold"));
}

TEST_F(CueDataSettings, theControlsAreDisabledWhileAnOperationRuns)
{
    controller.load({noteAt(window("org.example.Mail"))});
    answer = path("a.pinwellbackup");
    // The spy is used directly because run() returns only when the operation is over, and this
    // test looks at the controls in the middle of it.
    QSignalSpy finished(view.get(), &CueDataSettingsView::finished);
    button("Back Up Now…")->click();
    ASSERT_TRUE(view->isBusy()) << "the snapshot is loaded on a later turn";
    EXPECT_FALSE(button("Export cues…")->isEnabled());
    // click() does nothing on a disabled button, so these two presses must leave the number of
    // requests at one.
    button("Restore Backup…")->click();
    button("Export cues…")->click();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(requests.size(), 1) << "a second operation never starts meanwhile";
    EXPECT_TRUE(button("Export cues…")->isEnabled());
}

// The counts follow their labels in the chosen language, written in its digits.
TEST_F(CueDataSettings, theCountsReadInTheLanguageWithItsDigits)
{
    controller.load({noteAt(window("org.example.Mail"))});
    answer = path("a.pinwellbackup");
    run([&] { button("Back Up Now…")->click(); });
    NotchViewModel* model = controller.model.get();
    model->cues().enqueueMutation([model] { return model->cues().deleteAllCueData(); });
    controller.settle();
    // The language changes after the backup was made in English. From here the buttons carry
    // Arabic texts and have to be looked up through the language.
    controller.preferences->setAppLanguage(AppLanguage::ar);
    run([&] { button(controller.language.lookup("Restore Backup…"))->click(); });
    // One cue was saved and then deleted, so the counts are 1 and 0, written ١ and ٠.
    EXPECT_EQ(shown("CueDataPreviewCounts"),
              QString::fromUtf8("جاهزة للاستعادة: ١ · موجودة مسبقًا أو محذوفة: ٠"));
    run([&] { button(controller.language.lookup("Restore cues"))->click(); });
    EXPECT_EQ(view->message(), QString::fromUtf8("تمت الاستعادة: ١ · تم التخطي: ٠"));
}

// Qt's own file dialog, open at the top level.
QFileDialog* openQtDialog()
{
    // Only a visible dialog counts, so one that was closed but not yet destroyed is not taken for
    // an open one. Null means that none is open.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The files of a backup, an export and a restore are chosen as every file of the program is:
// in the desktop's own chooser where it offers one (a name typed there without a suffix gets
// the file's), and in Qt's own dialog where it does not.
TEST_F(CueDataSettings, itsFilesAreChosenInTheDesktopsChooserWhereItOffersOne)
{
    platform::FakeFileChooser desktop;
    desktop.offered = true;
    // Builds the view again with the chooser under test. The fixture's own answer and list of
    // requests play no part from here on.
    show(CueDataSettingsView::panelFileChooser(&desktop, controller.language));
    controller.load({noteAt(window("org.example.Mail"))});

    // The name is given without a suffix, and the file is expected as "Saturday.pinwellbackup".
    desktop.answer = QList<QUrl>{QUrl::fromLocalFile(path("Saturday"))};
    run([&] { button("Back Up Now…")->click(); });
    ASSERT_EQ(desktop.requests.size(), 1);
    EXPECT_TRUE(desktop.requests[0].save);
    EXPECT_EQ(desktop.requests[0].proposedName, "Pinwell-backup.pinwellbackup");
    EXPECT_EQ(desktop.requests[0].nameFilters, QStringList{"Pinwell backup (*.pinwellbackup)"});
    EXPECT_EQ(view->message(), "Backup saved.");
    EXPECT_TRUE(QFile::exists(path("Saturday.pinwellbackup")));
    EXPECT_FALSE(openQtDialog()) << "Qt's own dialog opened";

    // For opening, the full name is given, since the file has to exist as named. The cue is still
    // in the library, yet a preview appears, which shows that the file was read.
    desktop.answer = QList<QUrl>{QUrl::fromLocalFile(path("Saturday.pinwellbackup"))};
    run([&] { button("Restore Backup…")->click(); });
    ASSERT_EQ(desktop.requests.size(), 2);
    EXPECT_FALSE(desktop.requests[1].save);
    EXPECT_FALSE(desktop.requests[1].multiple);
    EXPECT_TRUE(view->preview()) << "the chosen backup was not read";
    EXPECT_FALSE(openQtDialog()) << "Qt's own dialog opened";
}

TEST_F(CueDataSettings, whereTheDesktopOffersNoChooserQtsOwnDialogOpens)
{
    platform::FakeFileChooser desktop;
    desktop.offered = false;
    show(CueDataSettingsView::panelFileChooser(&desktop, controller.language));
    controller.load({noteAt(window("org.example.Mail"))});
    // Pressed without run(), which would wait for an outcome that cannot come until this test has
    // answered the dialog.
    button("Export cues…")->click();
    QFileDialog* dialog = nullptr;
    // The condition also stores the dialog it finds. The dialog opens on a later turn of the event
    // loop, so the test has to wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = openQtDialog()) != nullptr; }, 10000));
    EXPECT_TRUE(desktop.requests.isEmpty());
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // Named without a suffix; the export is expected as "Pinwell-export.md".
    dialog->selectFile(path("Pinwell-export"));
    QSignalSpy finished(view.get(), &CueDataSettingsView::finished);
    // accept() is protected in QFileDialog but public in QDialog. The call through the base class
    // is virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(view->message(), "Export saved.");
    EXPECT_TRUE(QFile::exists(path("Pinwell-export.md")));
}

} // namespace
} // namespace pinwell::test
