/*
 * Tests the preview of a cue's attached file, from a numbered request to the window that shows it.
 * A host takes a payload, a request number and an error handler, queues an attempt, verifies the
 * file through its bookmark and, on success, presents the shared panel while holding a lease. The
 * fixture's tests pump the event loop until host and panel are quiet, then check the panel, the
 * error texts and the open accesses counted by the fake file service. Later tests drive the window
 * alone with real files, a file service that hangs, and the view with its button.
 */
#include "Pinwell/details/FilePreviewPanelHost.h"
#include "Pinwell/details/VerifiedFilePreview.h"
#include "Pinwell/services/VerifiedPreviewLease.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeDesktop.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "support/HungMount.h"
#include "support/TestSupport.h"
#include "tests/support/EnglishLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pinwell;
using platform::FakeFileBookmarks;
using platform::FakeUrlOpener;
using BookmarkError = FileBookmarkService::AccessError;

namespace {

// Several passes, because an event handled in one may post another that a later pass delivers. It
// does not wait for workers, so a test can look at the state while one is still busy.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Members are destroyed in reverse order, so the host goes before the file service, panel and
// window it was built with. Keep that order when adding members.
struct Preview : ::testing::Test {
    FakeFileBookmarks files;
    QString path = "/home/u/Slides.pdf";
    FakeUrlOpener opener;
    platform::Clock& clock = platform::Clock::system();
    FilePreviewWindow panel{opener, test::englishLanguage(), clock};
    QWidget window;
    // A child of window and also a member: declared after window, it is destroyed first and leaves
    // its parent before window deletes its children.
    QLineEdit field{&window};
    FilePreviewPanelHost host{&window, &panel, files, clock};
    QStringList errors;

    Preview()
    {
        window.show();
        field.setFocus();
        QCoreApplication::processEvents();
    }
    // The file is registered first because the bookmark is made from what the fake knows of the
    // path. The 42 is what a test later changes to 77 to make the same path hold another file.
    ContinuationPayload filePayload(const QString& at)
    {
        files.putFile(at, 42, 1000, 2000);
        const auto data = FileBookmarkService::makeBookmark(QUrl::fromLocalFile(at), files);
        return ContinuationPayload::file(QFileInfo(at).fileName(), at, data.value());
    }
    // The handler writes to the fixture through this, so it must not outlive the fixture. Handlers
    // from separate calls share one list, which keeps the texts in the order they were reported.
    FilePreviewPanelHost::ErrorHandler collect()
    {
        return [this](const QString& text) { errors.append(text); };
    }
    // Lets queued attempts start and the workers they start answer.
    void settle(std::initializer_list<const FilePreviewPanelHost*> others = {})
    {
        const auto quiet = [&] {
            for (const FilePreviewPanelHost* other : others)
                if (other->isVerifying())
                    return false;
            // Verifying is the host's part and loading the panel's; both must be over before a
            // result can be judged.
            return !host.isVerifying() && !panel.isLoading();
        };
        // The event passes come before the wait: an attempt still queued does not count as
        // verifying, so quiet could be true before it had begun. The second round covers work that
        // the first one queued.
        for (int round = 0; round < 2; ++round) {
            ::settle();
            EXPECT_TRUE(test::spinUntil(quiet));
            ::settle();
        }
    }
};

} // namespace

TEST_F(Preview, aRequestPresentsTheVerifiedFileAndClosingGivesEverythingBack)
{
    const ContinuationPayload payload = filePayload(path);
    host.update(payload, 0, collect());
    settle();
    EXPECT_FALSE(panel.isVisible()); // request 0 never presents
    // The payload is the same as before; the step from 0 to 1 is what asks for the preview.
    host.update(payload, 1, collect());
    EXPECT_FALSE(panel.isVisible()); // the attempt is queued
    settle();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.controller(), &host);
    EXPECT_EQ(panel.shownItem(), QUrl::fromLocalFile(path));
    EXPECT_TRUE(host.holdsLease());
    EXPECT_EQ(host.presentationStage(), "presented");
    EXPECT_EQ(files.openAccessCount(), 1);

    // Closing the panel is enough. The lease, the panel's controller and the open access are
    // checked with no event pass between, so they must be given back before close returns.
    panel.close();
    EXPECT_FALSE(host.holdsLease());
    EXPECT_EQ(panel.controller(), nullptr);
    EXPECT_EQ(files.openAccessCount(), 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Preview, onlyTheLatestRequestForTheCurrentPayloadPresents)
{
    const ContinuationPayload payload = filePayload(path);
    host.update(payload, 1, collect());
    host.update(payload, 2, collect());
    settle();
    // Both requests were queued before the event loop ran, so they come to one attempt: one access
    // started, and 2 is the number remembered.
    EXPECT_EQ(files.startCount(), 1);
    EXPECT_EQ(host.lastRequest(), 2);

    // A new payload between the click and the attempt: nothing is presented, the old preview
    // closes.
    const ContinuationPayload other = filePayload("/home/u/Other.pdf");
    // Request 3 is still queued when the payload changes, and the 0 that comes with the new
    // payload asks for nothing itself. The start count stays at 1, so the dropped request never
    // began an access.
    host.update(payload, 3, collect());
    host.update(other, 0, collect());
    settle();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(files.openAccessCount(), 0);
    EXPECT_EQ(files.startCount(), 1);
}

TEST_F(Preview, aFileReplacedWhileShownClosesThePreviewWithTheIdentityText)
{
    const ContinuationPayload payload = filePayload(path);
    host.update(payload, 1, collect());
    settle();
    ASSERT_TRUE(panel.isVisible());
    // The path stays and the identifier goes from 42 to 77. The bookmark in the payload still
    // describes the first file, so the check made on showing again must fail.
    files.putFile(path, 77);
    panel.hide();
    panel.show(); // showing again asks for the item again
    settle();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.shownItem(), std::nullopt);
    // The whole list is compared, so the failure has to be told exactly once.
    EXPECT_EQ(errors, QStringList{FileBookmarkService::message(BookmarkError::identityChanged)});
    EXPECT_FALSE(host.holdsLease());
    EXPECT_EQ(files.openAccessCount(), 0);
}

TEST_F(Preview, failuresReachTheViewAsOneText)
{
    host.update(ContinuationPayload::note("hi"), 1, collect());
    settle();
    files.putFile(path, 42);
    const auto data = FileBookmarkService::makeBookmark(QUrl::fromLocalFile(path), files).value();
    // Removed after its bookmark was made: the payload is well formed, and the failure comes from
    // looking for the file.
    files.remove(path);
    host.update(ContinuationPayload::file("Slides.pdf", path, data), 2, collect());
    settle();
    EXPECT_EQ(errors,
              (QStringList{"Read this cue in Details. It does not have an attachment to open.",
                           FileBookmarkService::message(BookmarkError::identityUnavailable)}));
    EXPECT_FALSE(panel.isVisible());

    // filePayload puts the file back, so here the file can be verified and the lack of a window is
    // what fails. The open count of 0 at the end shows that no access is left behind.
    FilePreviewPanelHost orphan(nullptr, &panel, files, clock); // not in any window
    QStringList orphanErrors;
    orphan.update(filePayload(path), 1, [&](const QString& text) { orphanErrors.append(text); });
    // The wait watches the fixture's own host unless others are named; without the orphan it could
    // end while that one is still verifying.
    settle({&orphan});
    EXPECT_EQ(orphanErrors,
              QStringList{"The desktop could not open this item. Check that an application "
                          "is available to open it."});
    EXPECT_EQ(files.openAccessCount(), 0);
}

// The panel has one controller at a time. When second presents, host loses its lease without being
// updated or closed itself, so one access stays open instead of two.
TEST_F(Preview, anotherHostTakingThePanelEndsThisOnesPreview)
{
    FilePreviewPanelHost second(&window, &panel, files, clock);
    host.update(filePayload(path), 1, collect());
    settle();
    second.update(filePayload("/home/u/Second.pdf"), 1, collect());
    settle({&second});
    EXPECT_EQ(panel.controller(), &second);
    EXPECT_FALSE(host.holdsLease());
    EXPECT_EQ(panel.shownItem(), QUrl::fromLocalFile("/home/u/Second.pdf"));
    EXPECT_EQ(files.openAccessCount(), 1);
}

TEST(PreviewWindow, showsPicturesTextOrTheIconWithAnOpenButton)
{
    // Stands in for a host and hands the window whatever url the test sets, so the choice of mode
    // is tested without bookmarks or leases. It is declared before the window and so outlives it.
    struct Item : PreviewPanelController {
        std::optional<QUrl> url;
        // A copy: the coroutine library moves from an lvalue handed to co_return.
        QCoro::Task<std::optional<QUrl>> previewItem() override
        {
            co_return std::optional<QUrl>(url);
        }
        void endPreviewPanelControl() override {}
    } item;
    QTemporaryDir dir;
    QImage(8, 8, QImage::Format_RGB32).save(dir.filePath("dot.png"));
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("first line\n");
    // Closing writes out the buffered bytes before the window reads the file.
    text.close();
    QFile binary(dir.filePath("data.bin"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length has to be given: the data starts with a zero byte, and a QByteArray made from the
    // bare literal would stop there and be empty.
    binary.write(QByteArray("\x00\x01\x02\xff", 4));
    binary.close();

    FakeUrlOpener opener;
    FilePreviewWindow window(opener, test::englishLanguage(), platform::Clock::system());
    window.setController(&item);
    // data.bin has to stay last, because the check of the Open button after the loop expects it to
    // be the file shown.
    for (const auto& [name, mode] : {std::pair{"dot.png", FilePreviewWindow::Mode::image},
                                     std::pair{"notes.txt", FilePreviewWindow::Mode::text},
                                     std::pair{"data.bin", FilePreviewWindow::Mode::icon}}) {
        item.url = QUrl::fromLocalFile(dir.filePath(name));
        window.reloadData();
        ASSERT_TRUE(test::spinUntil([&] { return !window.isLoading(); }));
        EXPECT_EQ(window.mode(), mode) << name;
    }
    // Open hands the shown file to the desktop's application for it.
    auto* open = window.findChild<QPushButton*>();
    // findChild returns the first button it meets, so this relies on Open being that one.
    ASSERT_NE(open, nullptr);
    open->click();
    ASSERT_TRUE(test::spinUntil([&] { return !opener.opened.isEmpty(); }));
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath("data.bin"))});
    // A PDF shows its first page where Qt's PDF image plug-in is installed, else its icon.
    {
        // The block ends the painter first and then the writer, which completes the PDF before the
        // window reads it.
        QPdfWriter pdf(dir.filePath("page.pdf"));
        QPainter painter(&pdf);
        painter.drawText(100, 100, "page one");
    }
    item.url = QUrl::fromLocalFile(dir.filePath("page.pdf"));
    window.reloadData();
    ASSERT_TRUE(test::spinUntil([&] { return !window.isLoading(); }));
    EXPECT_EQ(window.mode(), QImageReader::supportedImageFormats().contains("pdf")
                                 ? FilePreviewWindow::Mode::image
                                 : FilePreviewWindow::Mode::icon);

    // A FIFO would never end when read: it shows as an icon at once.
    const QString fifo = dir.filePath("pipe");
    // Nothing opens the other end of this FIFO, so a plain blocking open for reading would wait
    // here and loading would not finish.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    item.url = QUrl::fromLocalFile(fifo);
    window.reloadData();
    ASSERT_TRUE(test::spinUntil([&] { return !window.isLoading(); }));
    EXPECT_EQ(window.mode(), FilePreviewWindow::Mode::icon);

    // A file name is shown as written, never as markup.
    const QString marked = dir.filePath("<b>x.txt");
    QFile markedFile(marked);
    ASSERT_TRUE(markedFile.open(QIODevice::WriteOnly));
    markedFile.close();
    item.url = QUrl::fromLocalFile(marked);
    window.reloadData();
    ASSERT_TRUE(test::spinUntil([&] { return !window.isLoading(); }));
    bool titled = false;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == "<b>x.txt") {
            // Without this flag the test would pass when no label carries the name, since the
            // format check would then not run.
            titled = true;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    EXPECT_TRUE(titled);

    // Having no url is a case of its own: the mode becomes empty, where a file that cannot be
    // drawn gives icon.
    item.url.reset();
    window.reloadData();
    ASSERT_TRUE(test::spinUntil([&] { return !window.isLoading(); }));
    EXPECT_EQ(window.mode(), FilePreviewWindow::Mode::empty);
}

// A file on a mount that stops answering never freezes the window: the file is proven on a
// worker, and after the time limit the preview reports the file missing and holds nothing; the
// hung worker's late answer is let go.
TEST(PreviewTimeLimit, aFileThatNeverAnswersIsReportedMissingAfterTheTimeLimit)
{
    FakeFileBookmarks fake;
    test::HungMount files(fake);
    // The test moves this clock itself, so the time limit passes without a real wait.
    platform::FakeClock clock;
    FakeUrlOpener opener;
    FilePreviewWindow panel(opener, test::englishLanguage(), clock);
    QWidget window;
    FilePreviewPanelHost host(&window, &panel, files, clock);
    window.show();
    const QString path = "/mnt/hung/Slides.pdf";
    fake.putFile(path, 42);
    // Made through fake and not through the hung files, so that the bookmark exists before the
    // host's check gets stuck.
    const auto data = FileBookmarkService::makeBookmark(QUrl::fromLocalFile(path), fake).value();
    QStringList errors;
    host.update(ContinuationPayload::file("Slides.pdf", path, data), 1,
                [&](const QString& text) { errors.append(text); });
    // Only event passes: waiting for the host to be quiet, as the fixture does, would run out
    // while the worker hangs.
    settle();
    EXPECT_TRUE(host.isVerifying()) << "the window goes on while the file is proven";
    EXPECT_TRUE(errors.isEmpty());
    clock.advance(FilePreviewPanelHost::fileTimeLimit);
    ASSERT_TRUE(test::spinUntil([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors, QStringList{FileBookmarkService::message(BookmarkError::missing)});
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(host.holdsLease());

    files.release();
    // Both counts are needed. The open count is 0 before the worker goes on as well; a start count
    // of 1 shows that the late access did begin and was then ended.
    ASSERT_TRUE(
        test::spinUntil([&] { return fake.startCount() == 1 && fake.openAccessCount() == 0; }));
    // Gives a late result the chance to arrive; otherwise the checks below could pass just because
    // it had not been delivered yet.
    settle();
    EXPECT_FALSE(panel.isVisible()) << "a late answer presents nothing";
    EXPECT_EQ(fake.openAccessCount(), 0);
}

TEST(VerifiedFilePreviewView, pressingShowsTheFailureBelowAndANewPayloadClearsIt)
{
    FakeFileBookmarks files;
    FakeUrlOpener opener;
    FilePreviewWindow panel(opener, test::englishLanguage(), platform::Clock::system());
    QWidget window;
    VerifiedFilePreview view(ContinuationPayload::note("hi"), "Preview", true, &window, &panel,
                             files, test::englishLanguage(), platform::Clock::system());
    window.show();
    EXPECT_EQ(view.button()->text(), "Preview");
    view.button()->click();
    ASSERT_TRUE(test::spinUntil([&] { return view.error().has_value(); }));
    EXPECT_EQ(view.error(), "Read this cue in Details. It does not have an attachment to open.");
    view.setPayload(ContinuationPayload::note("other"));
    EXPECT_EQ(view.error(), std::nullopt);
    // The number is back at 0, which never presents, so a new payload does not open a preview by
    // itself.
    EXPECT_EQ(view.host()->lastRequest(), 0);
}

// The failure under the button wraps to the width the preview is given and shows every one of
// its lines whole, in a column as wide as a sheet's content and in a narrower one.
TEST(VerifiedFilePreviewView, theFailureShowsEveryLineWhole)
{
    FakeFileBookmarks files;
    FakeUrlOpener opener;
    FilePreviewWindow panel(opener, test::englishLanguage(), platform::Clock::system());
    for (const int width : {480, 300}) {
        SCOPED_TRACE(width);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // Without margins the view gets the window's full width, so the label can be compared with
        // 480 or 300 exactly.
        column->setContentsMargins(0, 0, 0, 0);
        auto* view = new VerifiedFilePreview(ContinuationPayload::note("hi"), "Preview", false,
                                             &window, &panel, files, test::englishLanguage(),
                                             platform::Clock::system());
        // The layout makes the view a child of window, so it is deleted at the end of each pass,
        // before the panel it uses.
        column->addWidget(view);
        // The stretch takes the spare height, so the label is not made taller just because the
        // window has room, which could hide a wrong height.
        column->addStretch(1);
        window.resize(width, 400);
        window.show();
        view->button()->click();
        ASSERT_TRUE(test::spinUntil([&] { return view->error().has_value(); }));
        // The new text changes the layout; this pass lets it be applied before sizes are read.
        QCoreApplication::processEvents();
        QLabel* failure = nullptr;
        for (auto* label : view->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == *view->error())
                failure = label;
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->width(), width) << "the text takes the whole width";
        EXPECT_GE(failure->height(), failure->heightForWidth(failure->width()))
            << "a line is cut off";
    }
}
