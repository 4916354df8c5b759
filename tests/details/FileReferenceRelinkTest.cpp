// Pointing a reference at its file or folder again, on real files: the chosen item's standardised
// path with a fresh bookmark, proven by a lease; a symbolic link or a missing item is refused;
// the picker takes a folder as readily as a file.
#include "Pinwell/details/FileReferenceRelink.h"
#include "Pinwell/services/VerifiedPreviewLease.h"
#include "Platform/fake/FakeFileChooser.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "tests/support/EnglishLanguage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

struct Relink : ::testing::Test {
    void SetUp() override
    {
        QDir(root.path()).mkpath("Projects/Plans");
        write("Projects/Plans/budget.txt");
        write("report.txt");
    }
    void write(const QString& name)
    {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("words\n");
    }
    // The reference as it was made before the item moved.
    FileAttachment referenceTo(const QString& name)
    {
        const auto made = FileReferenceRelink::replacement(root.filePath(name), files);
        EXPECT_TRUE(made.isOk());
        return made.value();
    }
    bool verifies(const FileAttachment& reference)
    {
        return VerifiedPreviewLease::make(ContinuationPayload::file(reference.displayName,
                                                                    reference.originalPath,
                                                                    reference.bookmarkData),
                                          files)
            .isOk();
    }

    QTemporaryDir root;
    platform::LinuxFileBookmarks files;
};

} // namespace

// A moved folder and a moved file are found again at their new places; the replacement has a new
// id, the item's own name and its path written plainly (no "." or ".." left), and it verifies.
TEST_F(Relink, aMovedFolderOrFileIsReferencedAgainAtItsNewPlace)
{
    struct Case {
        const char* what;
        QString before;
        QString after;
        QString chosen; // as the picker may hand it over
    };
    const Case cases[] = {
        {"a folder", "Projects", "Archive/Projects 2024", "Archive/./Old/../Projects 2024"},
        {"a file", "report.txt", "Archive/report-final.txt", "Archive/report-final.txt"},
    };
    QDir(root.path()).mkpath("Archive/Old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileAttachment old = referenceTo(c.before);
        ASSERT_TRUE(QDir(root.path()).rename(c.before, c.after));
        const auto made = FileReferenceRelink::replacement(root.filePath(c.chosen), files);
        ASSERT_TRUE(made.isOk()) << made.error().toStdString();
        const FileAttachment& replacement = made.value();
        EXPECT_NE(replacement.id, old.id);
        EXPECT_EQ(replacement.originalPath, root.filePath(c.after));
        EXPECT_EQ(replacement.displayName, QFileInfo(c.after).fileName());
        ASSERT_TRUE(replacement.bookmarkData);
        EXPECT_TRUE(verifies(replacement));
    }
}

TEST_F(Relink, aSymbolicLinkOrAMissingItemIsRefused)
{
    ASSERT_TRUE(QFile::link(root.filePath("Projects"), root.filePath("Shortcut")));
    struct Case {
        const char* what;
        QString chosen;
        QString message;
    };
    const Case cases[] = {
        {"a symbolic link to a folder", root.filePath("Shortcut"),
         "Choose the original file rather than a symbolic link."},
        {"nothing there", root.filePath("gone.txt"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto made = FileReferenceRelink::replacement(c.chosen, files);
        ASSERT_TRUE(made.isError());
        EXPECT_FALSE(made.error().isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(made.error(), c.message);
        }
    }
}

// The picker takes a folder: Choose with a folder selected hands that folder on to the question
// "Use this file instead?", and "Replace reference" gives the folder's new reference.
TEST_F(Relink, thePickerTakesAFolderAndTheConfirmationGivesItsReference)
{
    const FileAttachment old = referenceTo("Projects");
    ASSERT_TRUE(QDir(root.path()).rename("Projects", "Moved"));
    QWidget window;
    window.show();
    std::optional<FileReferenceRelink::Outcome> heard;
    int told = 0;
    auto* relink = new FileReferenceRelink(test::englishLanguage(), files, nullptr, old, &window,
                                           [&](const FileReferenceRelink::Outcome& outcome) {
                                               heard = outcome;
                                               ++told;
                                           });
    relink->start();
    auto* picker = window.findChild<QFileDialog*>("locateOriginalPicker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->windowTitle(), QString("Locate original file…"));
    EXPECT_EQ(picker->labelText(QFileDialog::Accept), QString("Choose file"));
    picker->setDirectory(root.path());
    picker->selectFile(root.filePath("Moved"));
    QMetaObject::invokeMethod(picker, "accept");
    QApplication::processEvents();

    auto* alert = window.findChild<QMessageBox*>();
    ASSERT_TRUE(alert) << "the folder was not taken";
    EXPECT_EQ(alert->text(), QString("Use this file instead?"));
    EXPECT_EQ(alert->informativeText(), QString("\u2068Projects\u2069 \u2192 \u2068Moved\u2069"));
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == QLatin1String("Replace reference"))
            button->click();
    QApplication::processEvents();
    ASSERT_EQ(told, 1);
    ASSERT_TRUE(heard && heard->replacement) << heard->failure.value_or("").toStdString();
    EXPECT_EQ(heard->replacement->originalPath, root.filePath("Moved"));
    EXPECT_TRUE(verifies(*heard->replacement));
}

// Where the desktop has a chooser of its own, it is the picker: it asks for a folder where the
// reference was made for a folder and for a file otherwise, and what it gives goes on to the
// question "Use this file instead?" (Qt's dialog is not opened).
TEST_F(Relink, theDesktopsOwnChooserAsksForWhatTheReferenceWasMadeFor)
{
    struct Case {
        const char* name;
        const char* movedTo;
        bool folder;
    };
    for (const Case c : {Case{"Projects", "Moved", true}, Case{"report.txt", "kept.txt", false}}) {
        SCOPED_TRACE(c.name);
        const FileAttachment old = referenceTo(c.name);
        ASSERT_TRUE(QDir(root.path()).rename(c.name, c.movedTo));
        platform::FakeFileChooser chooser;
        chooser.offered = true;
        chooser.answer = QList{QUrl::fromLocalFile(root.filePath(c.movedTo))};
        QWidget window;
        window.show();
        std::optional<FileReferenceRelink::Outcome> heard;
        (new FileReferenceRelink(
             test::englishLanguage(), files, &chooser, old, &window,
             [&](const FileReferenceRelink::Outcome& outcome) { heard = outcome; }))
            ->start();
        QApplication::processEvents();
        EXPECT_FALSE(window.findChild<QFileDialog*>()) << "Qt's dialog opened";
        ASSERT_EQ(chooser.requests.size(), 1);
        EXPECT_EQ(chooser.requests.first().folders, c.folder);
        EXPECT_FALSE(chooser.requests.first().multiple);
        EXPECT_EQ(chooser.requests.first().title, QString("Locate original file…"));
        EXPECT_EQ(chooser.requests.first().acceptLabel, QString("Choose file"));
        auto* alert = window.findChild<QMessageBox*>();
        ASSERT_TRUE(alert) << "the chosen item did not reach the question";
        for (QAbstractButton* button : alert->buttons())
            if (button->text() == QLatin1String("Replace reference"))
                button->click();
        QApplication::processEvents();
        ASSERT_TRUE(heard && heard->replacement);
        EXPECT_EQ(heard->replacement->originalPath, root.filePath(c.movedTo));
    }
}

// Cancelling the picker or the question is heard once, as nothing.
TEST_F(Relink, cancellingIsHeardOnceAsNothing)
{
    for (const bool atThePicker : {true, false}) {
        SCOPED_TRACE(atThePicker ? "the picker" : "the question");
        QWidget window;
        int told = 0;
        std::optional<FileReferenceRelink::Outcome> heard;
        auto* relink = new FileReferenceRelink(test::englishLanguage(), files, nullptr,
                                               referenceTo("report.txt"), &window,
                                               [&](const FileReferenceRelink::Outcome& outcome) {
                                                   heard = outcome;
                                                   ++told;
                                               });
        if (atThePicker) {
            relink->chosen(std::nullopt);
        } else {
            relink->chosen(root.filePath("report.txt"));
            auto* alert = window.findChild<QMessageBox*>();
            ASSERT_TRUE(alert);
            for (QAbstractButton* button : alert->buttons())
                if (button->text() == QLatin1String("Cancel"))
                    button->click();
        }
        QApplication::processEvents();
        EXPECT_EQ(told, 1);
        ASSERT_TRUE(heard);
        EXPECT_FALSE(heard->replacement);
        EXPECT_FALSE(heard->failure);
    }
}
