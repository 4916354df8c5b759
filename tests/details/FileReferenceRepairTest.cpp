// Pointing a moved file's reference at it again: the confirmed choice becomes the cue's new
// reference through the controller, and a reference changed meanwhile, a file another reference
// already names, or a symbolic link is refused.
#include "ControllerFixture.h"
#include "Pinwell/details/FileReferenceRepairButton.h"
#include "Pinwell/languages/DirectedPair.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "tests/support/EnglishLanguage.h"
#include "tests/support/notch-model/RecordedWindowRequests.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

// Runs the repair against a whole controller with a fake file service, so a test can follow a
// choice into the model and the store. requests counts the holds open at the moment: start raises
// the count to 1 and the end of a flow brings it back to 0.
struct Repair : ::testing::Test {
    controller::Controller t;
    RecordedWindowRequests requests;

    void SetUp() override
    {
        // Has to be there before fileCue runs, which makes its bookmark from this entry.
        t.files.putFile("/home/me/report.pdf", 11);
        t.files.putFile("/home/me/other.pdf", 12);
        t.model->setWindowRequests(&requests);
    }
    Continuation fileCue()
    {
        auto bookmark =
            FileBookmarkService::makeBookmark(QUrl::fromLocalFile("/home/me/report.pdf"), t.files);
        Continuation cue = controller::noteAt(controller::window("Files"));
        cue.payload =
            ContinuationPayload::file("report.pdf", "/home/me/report.pdf", bookmark.value());
        // The additional reference has no bookmark; these tests tell it apart by its id and path.
        cue.additionalFileAttachments = QList<FileAttachment>{
            FileAttachment{QUuid::createUuid(), "other.pdf", "/home/me/other.pdf", {}}};
        return cue;
    }
    // Goes straight to confirmed, past start and chosen, as if the user had already agreed to the
    // file. The settle lets the controller finish before a test reads the cue.
    void repair(const Continuation& cue, const FileAttachment& which, const QString& chosen)
    {
        auto* flow = new FileReferenceRepair(t.model->windowModel(), t.files,
                                             test::englishLanguage(), cue.id, which, nullptr);
        flow->confirmed(chosen);
        t.settle();
    }
};

} // namespace

TEST_F(Repair, theMovedMainFileBecomesTheCuesNewReference)
{
    const Continuation cue = fileCue();
    t.load({cue});
    // From here the path in the cue leads to no file, which is the state a repair starts from.
    t.files.move("/home/me/report.pdf", "/home/me/Archive/report-2.pdf");
    repair(cue, cue.fileAttachments().first(), "/home/me/Archive/report-2.pdf");
    const auto* file =
        t.model->cues().continuations().first().payload.as<ContinuationPayload::File>();
    EXPECT_EQ(file->displayName, "report-2.pdf");
    EXPECT_EQ(file->originalPath, "/home/me/Archive/report-2.pdf");
    // Comparing the store with the model shows that the new reference was also saved, not just
    // changed in memory.
    EXPECT_EQ(t.store.cues.first().payload, t.model->cues().continuations().first().payload);
    EXPECT_EQ(t.model->cues().operationError(), std::nullopt);
    EXPECT_EQ(requests.holds, 0);
}

TEST_F(Repair, anAdditionalFileKeepsItsIdentity)
{
    const Continuation cue = fileCue();
    t.load({cue});
    t.files.putFile("/home/me/new-other.pdf", 13);
    const FileAttachment other = cue.additionalFileAttachments->first();
    repair(cue, other, "/home/me/new-other.pdf");
    const FileAttachment replaced =
        t.model->cues().continuations().first().additionalFileAttachments->first();
    // The new path goes into the existing attachment: its id stays while its path changes.
    EXPECT_EQ(replaced.id, other.id);
    EXPECT_EQ(replaced.originalPath, "/home/me/new-other.pdf");
}

TEST_F(Repair, refusalsLeaveTheCueAsItWas)
{
    const Continuation cue = fileCue();
    t.load({cue});
    // The link exists in the file service, so it is refused for being a link and not for being
    // missing.
    t.files.put({.path = "/home/me/link.pdf",
                 .fileIdentifier = QVariant(quint64(20)),
                 .volumeUUID = platform::FakeFileBookmarks::volume(),
                 .isAliasFile = false,
                 .isSymbolicLink = true,
                 .kind = platform::FileKind::symbolicLink});
    struct Case {
        const char* what;
        QString chosen;
        QString error;
    };
    // other.pdf is already this cue's additional reference, so accepting it as the main file would
    // make the cue name one file twice.
    const Case cases[] = {
        {"another reference names it", "/home/me/other.pdf",
         "Could not update the file reference."},
        {"a symbolic link", "/home/me/link.pdf",
         "Choose the original file rather than a symbolic link."},
    };
    for (const Case& c : cases) {
        repair(cue, cue.fileAttachments().first(), c.chosen);
        EXPECT_EQ(t.model->cues().operationError(), c.error) << c.what;
        // The whole cue is compared, which also means that the next case starts from the same
        // unchanged cue.
        EXPECT_EQ(t.model->cues().continuations().first(), cue) << c.what;
    }
}

TEST_F(Repair, aReferenceChangedSinceTheButtonWasMadeIsNotOverwritten)
{
    const Continuation cue = fileCue();
    t.load({cue});
    FileAttachment stale = cue.fileAttachments().first();
    // Only the path differs from the cue's reference, so a check of the name or bookmark alone
    // would let this one through.
    stale.originalPath = "/home/me/elsewhere.pdf";
    // The chosen file exists and no reference names it, so the stale reference is the one reason
    // left to refuse.
    t.files.putFile("/home/me/chosen.pdf", 14);
    repair(cue, stale, "/home/me/chosen.pdf");
    EXPECT_EQ(t.model->cues().operationError(), "Could not update the file reference.");
    EXPECT_EQ(t.model->cues().continuations().first(), cue);
}

TEST_F(Repair, everyChoiceEndsTheHoldItBegan)
{
    const Continuation cue = fileCue();
    t.load({cue});
    auto* flow = new FileReferenceRepair(t.model->windowModel(), t.files, test::englishLanguage(),
                                         cue.id, cue.fileAttachments().first(), nullptr);
    flow->start();
    EXPECT_EQ(requests.holds, 1);
    // No value means that the picker was left without a choice. The hold must end within this
    // call, as the count is read before any events run.
    flow->chosen(std::nullopt);
    EXPECT_EQ(requests.holds, 0);
    QCoreApplication::processEvents();
}

// The confirmation names the old and the chosen file as written: a name that looks like markup
// is neither drawn as markup nor followed as a link.
TEST_F(Repair, theConfirmationShowsFileNamesAsWritten)
{
    // The old name is passed apart from its path and may hold slashes; the chosen name is read
    // from the end of its path, where a slash would cut it short.
    const QString old = QStringLiteral("<b>x</b><img src=\"file:///etc/hostname\">.pdf");
    const QString chosen = QStringLiteral("<img src=y.png>.pdf"); // no "/" in a file's name
    Continuation cue = fileCue();
    cue.payload = ContinuationPayload::file(old, "/home/me/" + old, std::nullopt);
    t.load({cue});
    auto* flow = new FileReferenceRepair(t.model->windowModel(), t.files, test::englishLanguage(),
                                         cue.id, cue.fileAttachments().first(), nullptr);
    flow->start();
    flow->chosen("/home/me/" + chosen);
    QMessageBox* alert = nullptr;
    // This keeps the last message box among the application's top-level widgets, so a box left
    // open by another test could be taken for this one.
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(shown))
            alert = box;
    ASSERT_TRUE(alert);
    const QString names = directedPair(old, chosen, false);
    bool found = false;
    for (const QLabel* label : alert->findChildren<QLabel*>())
        if (label->text() == names) {
            found = true;
            // By default a QLabel guesses the format from its text and would draw names like these
            // as rich text, so plain text has to be set on it.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_FALSE(label->openExternalLinks());
        }
    EXPECT_TRUE(found);
    // Cancelling the question must also end the hold that start began, just as leaving the picker
    // does.
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.holds, 0);
}
