// The file picker chooses files and folders together, always gives the keyboard back to the
// composer and ends its hold.
#include "Pinwell/composer/FilePicker.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeFileChooser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Counts what a FilePicker's callbacks do and keeps their order in steps. The callbacks capture
// this object's address, so a PickerRun has to stay in place and outlive the picker and its
// dialog.
struct PickerRun {
    int holds = 0;
    int ends = 0;
    QList<QList<QUrl>> accepted;
    QStringList steps; // what happened when the dialog closed, in order
    FilePicker picker()
    {
        return FilePicker{[this] { ++holds; },
                          [this] {
                              ++ends;
                              steps << "end hold";
                          },
                          [this](const QList<QUrl>& urls) {
                              accepted.append(urls);
                              steps << "attach";
                          },
                          [this] { steps << "focus composer"; }};
    }
};

// Selects the named rows in the dialog's visible list once the folder has been read.
bool selectRows(FileAndFolderDialog& dialog, const QStringList& names)
{
    // Looked up by object name. If no such list exists the function returns false, and the
    // caller's assertion fails instead of a null pointer being used.
    auto* view = dialog.findChild<QAbstractItemView*>("listView");
    if (!view)
        return false;
    // The folder is read in the background, so its rows may not be there yet. Up to 400 tries with
    // a wait of 5 ms between them give it about two seconds.
    for (int i = 0; i < 400; ++i) {
        int found = 0;
        // Each try starts from nothing selected, because rows can move or be replaced while the
        // folder is still loading.
        view->selectionModel()->clearSelection();
        const QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex index = model->index(row, 0, root);
            if (names.contains(index.data().toString())) {
                view->selectionModel()->select(index, QItemSelectionModel::Select |
                                                          QItemSelectionModel::Rows);
                ++found;
            }
        }
        // One matching row is expected for each name. With two names, finding just "letter.txt"
        // gives 1 and leads to another try.
        if (found == names.size())
            return true;
        QTest::qWait(5);
    }
    return false;
}

// Gives each test a temporary folder holding one empty file and one subfolder, so that a selection
// can mix both kinds.
class FilePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(dir.filePath("letter.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDir(dir.path()).mkdir("Photos");
    }
    QTemporaryDir dir;
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    LanguageStore language{*defaults};
};

TEST_F(FilePickerTest, AFileAndAFolderAreAttachedTogether)
{
    PickerRun run;
    FileAndFolderDialog* dialog = run.picker().present(language);
    EXPECT_EQ(run.holds, 1);
    EXPECT_TRUE(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Attach");
    EXPECT_EQ(dialog->findChild<QLabel*>("filePickerMessage")->text(),
              "Choose files or folders to leave here. They stay where they are.");
    // The dialog is pointed at the folder after it is shown, which is why selectRows has to wait
    // for the rows to appear.
    dialog->setDirectory(dir.path());
    ASSERT_TRUE(selectRows(*dialog, {"letter.txt", "Photos"}));
    dialog->accept();
    ASSERT_EQ(run.accepted.size(), 1);
    QList<QUrl> chosen = run.accepted.first();
    // The order in which the dialog reports its selection is not under test. After sorting,
    // "Photos" comes before "letter.txt", as capitals sort before small letters.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (QList<QUrl>{QUrl::fromLocalFile(dir.filePath("Photos")),
                                   QUrl::fromLocalFile(dir.filePath("letter.txt"))}));
    EXPECT_EQ(run.ends, 1);
    // The hold ends last: the files are attached and the keyboard is back in the composer before
    // anything may close.
    EXPECT_EQ(run.steps, (QStringList{"attach", "focus composer", "end hold"}));
}

TEST_F(FilePickerTest, CancellingAttachesNothingAndEndsTheHold)
{
    PickerRun run;
    FileAndFolderDialog* dialog = run.picker().present(language);
    dialog->reject();
    EXPECT_TRUE(run.accepted.isEmpty());
    EXPECT_EQ(run.holds, 1);
    EXPECT_EQ(run.ends, 1);
    // The same closing order as after a choice, with no "attach" step in front.
    EXPECT_EQ(run.steps, (QStringList{"focus composer", "end hold"}));
}

// Where the desktop has a chooser of its own, the picker is that chooser: it asks for several
// files with "Attach", hands them over, and gives back the keyboard and the hold as the dialog
// does. Where it has none, or it could not be shown, Qt's dialog comes instead.
TEST_F(FilePickerTest, TheDesktopsOwnChooserComesFirst)
{
    const QList<QUrl> letter{QUrl::fromLocalFile(dir.filePath("letter.txt"))};
    struct Case {
        const char* what;
        bool offered;
        std::optional<QList<QUrl>> answer;
        bool dialog;
        QStringList steps;
    };
    // An empty list means the user cancelled, while no value at all means the chooser could not be
    // shown. That difference decides whether Qt's dialog follows. In the last row the answer is
    // set but not offered, so it must not be used.
    const Case cases[] = {
        {"chosen", true, letter, false, {"attach", "focus composer", "end hold"}},
        {"cancelled", true, QList<QUrl>{}, false, {"focus composer", "end hold"}},
        {"not shown", true, std::nullopt, true, {}},
        {"no chooser", false, letter, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::FakeFileChooser chooser;
        chooser.offered = c.offered;
        chooser.answer = c.answer;
        PickerRun run;
        FilePicker picker = run.picker();
        picker.desktopChooser = &chooser;
        picker.present(language);
        // Lets an answer that arrives through the event loop be handled before the steps are
        // compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(run.holds, 1);
        EXPECT_EQ(run.steps, c.steps);
        EXPECT_EQ(run.accepted,
                  c.steps.contains("attach") ? QList<QList<QUrl>>{letter} : QList<QList<QUrl>>{});
        // This includes the "not shown" case: the desktop was asked once there too, before Qt's
        // dialog took over.
        if (c.offered) {
            ASSERT_EQ(chooser.requests.size(), 1);
            const platform::FileChooserRequest& asked = chooser.requests.first();
            EXPECT_EQ(asked.title, QString("Add files"));
            EXPECT_EQ(asked.acceptLabel, QString("Attach"));
            EXPECT_TRUE(asked.multiple);
            EXPECT_FALSE(asked.folders);
        }
        // Looks for a visible dialog, since one closed in an earlier round may still be among the
        // top-level widgets.
        auto* dialog = [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<FileAndFolderDialog*>(window);
                    shown && shown->isVisible())
                    return shown;
            return static_cast<FileAndFolderDialog*>(nullptr);
        }();
        EXPECT_EQ(dialog != nullptr, c.dialog);
        if (dialog) {
            // Closing the dialog here also keeps it from being found in the next round. Until this
            // point steps was empty, so the hold lasts as long as the fallback dialog is open.
            dialog->reject();
            EXPECT_EQ(run.steps, (QStringList{"focus composer", "end hold"}));
        }
    }
}

} // namespace
