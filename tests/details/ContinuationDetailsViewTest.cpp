// The details sheet: its size by kind, the missing-cue form, the link's preview controls, the
// file actions, Escape and the error banner.
#include "InspectorFixture.h"

#include "Pinwell/details/ContinuationDetailsView.h"
#include "Pinwell/details/CueOperationErrorView.h"
#include "Pinwell/details/FilePreviewWindow.h"
#include "Pinwell/details/VerifiedFilePreview.h"
#include "Pinwell/ui-kit/CrossFade.h"
#include "Pinwell/ui-kit/PinwellMenuButton.h"
#include "Platform/fake/FakeDesktop.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::details;
using namespace std::chrono_literals;

namespace {

// Tests load cues into the inherited model, usually build the sheet with open, and then read its
// state by searching its widget tree. Only one sheet is held at a time, so opening another
// destroys the one before it, and widget pointers taken from the old sheet must not be used
// afterwards.
struct DetailsViewTest : InspectorTest {
    std::unique_ptr<ContinuationDetailsView> view;
    bool reduceMotion = false;

    // The motion query reads the member each time it is called, so a test sets reduceMotion
    // without touching the services. The closed count comes from the fixture and is not reset
    // here, so it adds up over several sheets in one test.
    void open(const QUuid& cueID)
    {
        DetailsServices given = services();
        given.reducesMotion = [this] { return reduceMotion; };
        view = std::make_unique<ContinuationDetailsView>(given, cueID);
        view->onClose = [this] { ++closed; };
        view->show();
        settle();
    }
    QStringList texts() const { return labelsIn(view.get()); }
    CrossFade* fade() const { return view->findChild<CrossFade*>(); }
    void advance(std::chrono::milliseconds by)
    {
        t.advance(by);
        QCoreApplication::processEvents();
        // A widget given to deleteLater stays a child of the sheet, and findChild keeps returning
        // it, until this event is delivered. processEvents alone does not promise that, so a
        // finished fade could still seem to be there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QAbstractButton* find(const QString& text) const { return buttonIn(view.get(), text); }
};

} // namespace

// The note's sheet stays open while its cue is deleted underneath it, which is how the missing
// form is reached.
TEST_F(DetailsViewTest, aLinkSheetIsLargerAndADeletedCueTurnsIntoTheMissingForm)
{
    const Continuation link = cueOf(ContinuationPayload::link("https://example.com/"));
    const Continuation note = cueOf(ContinuationPayload::note("n"));
    t.load({link, note});
    open(link.id);
    EXPECT_EQ(view->size(), QSize(620, 480));
    EXPECT_TRUE(texts().contains("Link cue"));
    EXPECT_TRUE(texts().contains("example.com")) << "the address without scheme or lone slash";
    EXPECT_TRUE(texts().contains("Waiting")) << "a link shows its status under the title";
    EXPECT_FALSE(texts().contains("draft.txt")) << "and no window title";

    open(note.id);
    EXPECT_EQ(view->size(), QSize(520, 420));
    EXPECT_TRUE(texts().contains("Text Editor"));
    EXPECT_TRUE(texts().contains("draft.txt"));
    model().cues().markBusy(note.id);
    // The mutation may run after this statement, so the id is copied into the closure. settle then
    // lets the deletion reach the sheet before the labels are read.
    model().cues().enqueueMutation([this, id = note.id] { return model().cues().deleteCue(id); });
    settle();
    EXPECT_TRUE(texts().contains("This cue is no longer available."));
    EXPECT_TRUE(texts().contains("Cue"));
    // There is no cue left to mark, so the missing form must not offer Done.
    EXPECT_EQ(find("Done"), nullptr);
}

// The key goes to the sheet itself, not to a focused child. onClose only counts, so the sheet
// still exists after it has asked to be closed.
TEST_F(DetailsViewTest, escapeClosesTheSheet)
{
    const Continuation note = cueOf(ContinuationPayload::note("n"));
    t.load({note});
    open(note.id);
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
}

TEST_F(DetailsViewTest, theHeadersCloseButtonClosesTheSheetWhetherTheCueIsThereOrGone)
{
    const Continuation note = cueOf(ContinuationPayload::note("n"));
    t.load({note});
    open(note.id);
    // Looks the button up afresh on each press, because the missing form may bring a header of its
    // own. isVisibleTo skips a button in a hidden part of the sheet, and the result is false when
    // none was found to click.
    const auto pressClose = [this] {
        for (auto* button : view->findChildren<QAbstractButton*>())
            if (button->accessibleName() == "Close details" && button->isVisibleTo(view.get()))
                return button->click(), true;
        return false;
    };
    ASSERT_TRUE(pressClose());
    EXPECT_EQ(closed, 1);

    model().cues().markBusy(note.id);
    model().cues().enqueueMutation([this, id = note.id] { return model().cues().deleteCue(id); });
    settle();
    ASSERT_TRUE(pressClose());
    // The count carries on from the first press: one for the form with the cue, one for the
    // missing form.
    EXPECT_EQ(closed, 2);
}

TEST_F(DetailsViewTest, aLinkWithoutPreviewOffersToFetchOneAndShowsTheMessage)
{
    const Continuation link = cueOf(ContinuationPayload::link("https://example.com/a"));
    t.load({link});
    open(link.id);
    ASSERT_NE(find("Get Preview"), nullptr);
    EXPECT_TRUE(texts().contains(
        "Fetches from the website and public image hosts. No browser cookies or account "
        "credentials."));
    find("Copy Link")->click();
    settle();
    // The clipboard receives the full address with scheme and path, not a shortened form made for
    // display.
    EXPECT_EQ(clipboard.held, "https://example.com/a");
    EXPECT_NE(find("Copied"), nullptr);
}

TEST_F(DetailsViewTest, aFileShowsItsPathAndItsActionsWaitWhileBusy)
{
    // The name looks like markup on purpose: the label's text must keep the tags as they are,
    // since they belong to the file's name.
    Continuation file = cueOf(ContinuationPayload::file("<b>plan</b>.pdf", "/home/me/plan.pdf"));
    file.fileMessage = "for Monday";
    t.load({file});
    open(file.id);
    EXPECT_TRUE(texts().contains("<b>plan</b>.pdf"));
    EXPECT_TRUE(texts().contains("/home/me/plan.pdf"));
    EXPECT_TRUE(texts().contains("for Monday"));
    EXPECT_NE(find("Locate original file…"), nullptr);
    // Busy is set without queuing a mutation, so nothing ends it while the buttons are checked.
    // They must still be present, only disabled.
    model().cues().markBusy(file.id);
    settle();
    EXPECT_FALSE(find("Open File")->isEnabled());
    EXPECT_FALSE(find("Done")->isEnabled());
}

TEST_F(DetailsViewTest, theErrorBannerShowsTheControllersMessageAndDismisses)
{
    const Continuation note = cueOf(ContinuationPayload::note("n"));
    t.load({note});
    open(note.id);
    // The error is set on the model, not on the sheet, so this also checks that an open sheet
    // follows the model.
    model().cues().setOperationError(QStringLiteral("Pinwell could not mark this cue Done."));
    settle();
    const auto* banner = view->findChild<CueOperationErrorView*>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->shownLines(), QStringList{"Pinwell could not mark this cue Done."});
    // Dismissing works the other way round, from the sheet to the model. Both ends are checked,
    // since an error left in the model would outlast the banner. The banner pointer must not be
    // used after this.
    view->dismissOperationError();
    settle();
    EXPECT_EQ(model().cues().operationError(), std::nullopt);
    EXPECT_EQ(view->findChild<CueOperationErrorView*>(), nullptr);
}

// Copy Link turns into "Copied" with its glyph in 0.12 s, easing out, and back again after the
// pause; with reduced motion the label changes at once.
TEST_F(DetailsViewTest, copyLinksLabelChangesWithAShortFade)
{
    const Continuation link = cueOf(ContinuationPayload::link("https://example.com/a"));
    t.load({link});
    open(link.id);
    QAbstractButton* copy = find("Copy Link");
    ASSERT_NE(copy, nullptr);
    copy->click();
    // Only pending events run here, with no step of the test's time, so the fade is caught at its
    // start with an opacity close to 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(copy->accessibleName(), "Link copied");
    ASSERT_NE(fade(), nullptr) << "the old label fades out over the new one";
    EXPECT_NEAR(fade()->opacity(), 1, 0.01);
    // Half of the 120 ms. A linear fade would stand at 0.5 here; one that eases out quadratically
    // has (1 - 0.5)² = 0.25 left, which lies between the two bounds.
    advance(60ms);
    ASSERT_NE(fade(), nullptr);
    EXPECT_GT(fade()->opacity(), 0.05);
    EXPECT_LT(fade()->opacity(), 0.5) << "easing out: most of the change comes first";
    // 60 + 80 = 140 ms, past the end of the fade. The overlay must be gone by then, not merely
    // transparent.
    advance(80ms);
    EXPECT_EQ(fade(), nullptr);
    EXPECT_EQ(find("Copied"), copy) << "the same button, its label changed in place";

    reduceMotion = true;
    // This destroys the first sheet and the button that copy points to, so the button is looked up
    // again below.
    open(link.id);
    find("Copy Link")->click();
    QCoreApplication::processEvents();
    EXPECT_NE(find("Copied"), nullptr);
    EXPECT_EQ(fade(), nullptr) << "at once with reduced motion";
}

// The footer of a set-aside cue being updated: Done and the Do Later menu (its title and a
// 9-point chevron 5 apart) disabled at the leading edge; the date and then "Updating cue" at the
// trailing edge, mirrored in Arabic.
TEST_F(DetailsViewTest, theFooterPutsTheDateAndThenTheBusyIndicatorAtTheTrailingEdge)
{
    Continuation cue = cueOf(ContinuationPayload::note("later"));
    cue.snoozedUntil = t.clock.now().addDays(2);
    t.load({cue});
    for (const AppLanguage chosen : {AppLanguage::en, AppLanguage::ar}) {
        SCOPED_TRACE(rawValue(chosen).toStdString());
        open(cue.id);
        // The language changes after the sheet was built, so its labels have to be translated in
        // place.
        language.setSelection(chosen);
        const bool rtl = chosen == AppLanguage::ar;
        view->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight); // as the dashboard does
        model().cues().markBusy(cue.id);
        settle();
        auto* later = view->findChild<PinwellMenuButton*>("doLater");
        auto* date = view->findChild<QLabel*>("snoozedUntil");
        // The bar is recognised by its translated accessible name, so another progress bar in the
        // sheet is not taken for it.
        QWidget* busy = nullptr;
        for (auto* bar : view->findChildren<QProgressBar*>())
            if (bar->accessibleName() == language.lookup("Updating cue"))
                busy = bar;
        ASSERT_TRUE(later && date && busy);
        EXPECT_FALSE(later->isEnabled());
        EXPECT_EQ(later->chevronRect().width(), 9);
        const QRectF title = later->titleRect();
        const QRectF chevron = later->chevronRect();
        // Measures the gap between the two facing edges, which swap sides in Arabic. Left to
        // right, a title ending at 60 needs its chevron to start at about 65.
        EXPECT_NEAR(rtl ? title.left() - chevron.right() : chevron.left() - title.right(), 5, 0.5);
        // A widget's own position is relative to its parent. Mapping each origin into the sheet
        // makes the three areas comparable even when their parents differ.
        const auto area = [this](QWidget* w) {
            return QRect(w->mapTo(view.get(), QPoint()), w->size());
        };
        const QRect laterArea = area(later), dateArea = area(date), busyArea = area(busy);
        if (!rtl) {
            EXPECT_LT(laterArea.right(), dateArea.left());
            EXPECT_LT(dateArea.right(), busyArea.left()) << "the date, then the indicator";
            // QRect::right is the last pixel inside, one less than the edge. In a sheet 520 wide,
            // an indicator flush with the padding ends at 499 against 500 here, which the
            // tolerance of 2 allows.
            EXPECT_NEAR(busyArea.right(), view->width() - 20, 2) << "at the trailing edge";
        } else {
            EXPECT_GT(laterArea.left(), dateArea.right());
            EXPECT_GT(dateArea.left(), busyArea.right()) << "mirrored";
            EXPECT_NEAR(busyArea.left(), 20, 2) << "at the trailing edge";
        }
        // The cue is loaded once for both turns, so busy and the language are put back for the
        // next one.
        model().cues().unmarkBusy(cue.id);
        language.setSelection(AppLanguage::en);
    }
}

// A note longer than the sheet scrolls under a thin dark scroll bar, never the desktop's light
// one.
TEST_F(DetailsViewTest, aLongNoteScrollsUnderADarkScrollBar)
{
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("Line %1 of a long note").arg(i);
    const Continuation note = cueOf(ContinuationPayload::note(lines.join('\n')));
    t.load({note});
    open(note.id);
    QScrollBar* bar = nullptr;
    // A scroll area keeps its scroll bars as children even when they are not needed, so hidden and
    // horizontal ones are passed over.
    for (auto* candidate : view->findChildren<QScrollBar*>())
        if (candidate->orientation() == Qt::Vertical && candidate->isVisible())
            bar = candidate;
    ASSERT_NE(bar, nullptr) << "the note scrolls";
    EXPECT_LE(bar->width(), 8) << "thin";
    // Grabbed from the sheet, not from the bar, so that whatever shows through a translucent bar
    // counts too.
    const QImage drawn = view->grab(QRect(bar->mapTo(view.get(), QPoint()), bar->size())).toImage();
    qint64 sum = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            sum += qGray(drawn.pixel(x, y));
    // The mean grey runs from 0 to 255. A handle of grey 200 over a fifth of the bar and 40
    // elsewhere gives 72 and passes; a light bar of about 240 fails.
    EXPECT_LT(sum / (drawn.width() * drawn.height()), 90) << "dark, the handle a light touch";
}

// The footer is Done's 32-pixel row with 20 pixels of padding on every side, for every kind of
// cue and in Arabic too: the content above it keeps the rest of the sheet.
TEST_F(DetailsViewTest, theFooterIsItsRowWithItsPadding)
{
    const QList<Continuation> cues{
        cueOf(ContinuationPayload::note("Call the shop")),
        cueOf(ContinuationPayload::checklist({step("Pack"), step("Label")})),
        cueOf(ContinuationPayload::link("https://example.com/a")),
        cueOf(ContinuationPayload::file("plan.pdf", "/home/me/Documents/plan.pdf")),
    };
    t.load(cues);
    for (const AppLanguage chosen : {AppLanguage::en, AppLanguage::ar})
        for (const Continuation& cue : cues) {
            SCOPED_TRACE(rawValue(chosen).toStdString() + " " +
                         cue.payload.summary(language).toStdString());
            open(cue.id);
            language.setSelection(chosen);
            view->setLayoutDirection(chosen == AppLanguage::ar ? Qt::RightToLeft : Qt::LeftToRight);
            settle();
            // Searched by its translated text, since the language was switched after the sheet
            // opened.
            QAbstractButton* done = find(language.lookup("Done"));
            ASSERT_NE(done, nullptr);
            const QRect doneArea(done->mapTo(view.get(), QPoint()), done->size());
            EXPECT_EQ(doneArea.height(), 32);
            // QRect::bottom is the last row inside, hence the 1. In a sheet 420 high the row
            // covers 368 to 399, and 420 - 1 - 399 = 20.
            EXPECT_EQ(view->height() - 1 - doneArea.bottom(), 20) << "padding under the row";
            const auto* footer = view->findChild<QWidget*>("detailsFooter");
            ASSERT_NE(footer, nullptr);
            // 20 + 32 + 20 = 72. A footer stretched by its layout would pass the check on Done's
            // height but fail here.
            EXPECT_EQ(footer->height(), 72) << "the row and its padding, nothing more";
            language.setSelection(AppLanguage::en);
        }
}

// A file that cannot be verified: the words under Preview take the sheet's width and show every
// line whole, in English and in Arabic.
TEST_F(DetailsViewTest, aPreviewThatFailsShowsItsWordsWholeInTheSheet)
{
    platform::FakeUrlOpener opener;
    FilePreviewWindow panel(opener, language, t.clock);
    const Continuation file =
        cueOf(ContinuationPayload::file("plan.pdf", "/home/me/Documents/plan.pdf"));
    t.load({file});
    for (const AppLanguage chosen : {AppLanguage::en, AppLanguage::ar}) {
        SCOPED_TRACE(rawValue(chosen).toStdString());
        // Built by hand instead of through open, because the sheet needs the preview window and
        // must be created with the language already chosen.
        DetailsServices given = services();
        given.previewWindow = &panel;
        language.setSelection(chosen);
        view = std::make_unique<ContinuationDetailsView>(given, file.id);
        view->setLayoutDirection(chosen == AppLanguage::ar ? Qt::RightToLeft : Qt::LeftToRight);
        view->show();
        settle();
        auto* preview = view->findChild<VerifiedFilePreview*>();
        ASSERT_NE(preview, nullptr);
        preview->button()->click();
        // The check of the file may need several turns of the event loop, so this polls until an
        // error is set or the wait times out.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            settle();
            return preview->error().has_value();
        }));
        settle();
        QLabel* failure = nullptr;
        for (auto* label : preview->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                failure = label;
        ASSERT_NE(failure, nullptr);
        // The error is held as a lookup key and translated only for display, so the label is
        // compared with its translation.
        EXPECT_EQ(failure->text(), language.lookup(*preview->error()));
        EXPECT_EQ(failure->width(), preview->parentWidget()->width()) << "the row's whole width";
        // heightForWidth is the height the wrapped text needs at this width; a shorter label would
        // cut off lines.
        EXPECT_GE(failure->height(), failure->heightForWidth(failure->width()))
            << "every line whole";
        // The words below Preview push the file's actions down: the sheet keeps them in sight.
        auto* scroll = view->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        for (const char* action : {"Open File", "Show in Folder"}) {
            const QString named = language.lookup(QString::fromUtf8(action));
            QAbstractButton* button = nullptr;
            for (auto* candidate : view->findChildren<QAbstractButton*>())
                if (candidate->accessibleName() == named || candidate->text() == named)
                    button = candidate;
            ASSERT_NE(button, nullptr) << action;
            // Mapped into the viewport, so the scroll position is taken into account. contains
            // asks for the whole button, so one cut off at the lower edge fails as well.
            const QRect shown(button->mapTo(scroll->viewport(), QPoint()), button->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
                << action << " at " << shown.y() << "+" << shown.height() << " in "
                << scroll->viewport()->height();
        }
    }
}
