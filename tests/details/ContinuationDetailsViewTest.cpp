// The details sheet: its size by kind, the missing-cue form, the link's preview controls, the
// file actions, Escape and the error banner.
#include "InspectorFixture.h"

#include "Pinwell/details/ContinuationDetailsView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::details;

namespace {

struct DetailsViewTest : InspectorTest {
    std::unique_ptr<ContinuationDetailsView> view;

    void open(const QUuid& cueID)
    {
        view = std::make_unique<ContinuationDetailsView>(services(), cueID);
        view->onClose = [this] { ++closed; };
        view->show();
        settle();
    }
    QStringList texts() const { return labelsIn(view.get()); }
    QAbstractButton* find(const QString& text) const { return buttonIn(view.get(), text); }
};

} // namespace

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
    model().cues().enqueueMutation([this, id = note.id] { return model().cues().deleteCue(id); });
    settle();
    EXPECT_TRUE(texts().contains("This cue is no longer available."));
    EXPECT_TRUE(texts().contains("Cue"));
    EXPECT_EQ(find("Done"), nullptr);
}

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
    EXPECT_EQ(clipboard.held, "https://example.com/a");
    EXPECT_NE(find("Copied"), nullptr);
}

TEST_F(DetailsViewTest, aFileShowsItsPathAndItsActionsWaitWhileBusy)
{
    Continuation file = cueOf(ContinuationPayload::file("<b>plan</b>.pdf", "/home/me/plan.pdf"));
    file.fileMessage = "for Monday";
    t.load({file});
    open(file.id);
    EXPECT_TRUE(texts().contains("<b>plan</b>.pdf"));
    EXPECT_TRUE(texts().contains("/home/me/plan.pdf"));
    EXPECT_TRUE(texts().contains("for Monday"));
    EXPECT_NE(find("Locate original file…"), nullptr);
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
    model().cues().setOperationError(QStringLiteral("Pinwell could not mark this cue Done."));
    settle();
    EXPECT_TRUE(texts().contains("Pinwell could not mark this cue Done."));
    view->dismissOperationError();
    settle();
    EXPECT_EQ(model().cues().operationError(), std::nullopt);
    EXPECT_FALSE(texts().contains("Pinwell could not mark this cue Done."));
}
