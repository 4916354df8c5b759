/*
 * Drives a DashboardRouter directly, without a window, and checks what its readers see after each
 * request: the selected cue, the details or library asked for, and whether the request ID moved
 * on. A reveal or a library request is announced by a new ID, so the tests compare IDs with one
 * another and expect no fixed value. The router learns which cues exist from the lists passed to
 * reveal and reconcile.
 */
#include "Pinwell/dashboard/DashboardRouter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Only the random ID matters to these tests; the other fields keep their defaults.
Continuation cue()
{
    Continuation made;
    made.id = QUuid::createUuid();
    return made;
}

} // namespace

TEST(DashboardRouter, startsWithTheSidebarShownAndTwoDifferentRequests)
{
    DashboardRouter router;
    EXPECT_TRUE(router.isSidebarVisible());
    EXPECT_FALSE(router.searchFocused());
    EXPECT_NE(router.searchRequestID(), router.revealRequestID());
    EXPECT_EQ(router.experimentalPreviewSizing(), PreviewSizing::fit);
    EXPECT_EQ(fromRawValue<PreviewSizing>(u"Fit"), std::nullopt);
}

TEST(DashboardRouter, revealSelectsAListedCueAndAsksForItLast)
{
    DashboardRouter router;
    const Continuation listed = cue();
    router.openChecklistLibrary();
    router.setPresentedDetails(DashboardRouter::DetailSelection{listed.id});
    std::optional<QUuid> selectedAtRequest;
    // Starts with a value, so that nullopt afterwards proves the signal came and the library
    // request was already cleared by then.
    std::optional<AttachmentType> libraryAtRequest = AttachmentType::note;
    QObject::connect(&router, &DashboardRouter::revealRequestIDChanged, [&] {
        selectedAtRequest = router.selectedContinuationID();
        libraryAtRequest = router.requestedLibraryType();
    });
    EXPECT_TRUE(router.reveal(listed.id, {cue(), listed}));
    EXPECT_EQ(selectedAtRequest, listed.id);
    EXPECT_EQ(libraryAtRequest, std::nullopt) << "the cue is revealed, not the library";
    EXPECT_EQ(router.presentedDetails(), std::nullopt);
}

TEST(DashboardRouter, revealOfAMissingCueClearsTheSelectionWithoutARequest)
{
    DashboardRouter router;
    const Continuation listed = cue();
    ASSERT_TRUE(router.reveal(listed.id, {listed}));
    const QUuid request = router.revealRequestID();
    EXPECT_FALSE(router.reveal(QUuid::createUuid(), {listed}));
    // An empty list counts as one that lacks the cue, even for the cue revealed just before.
    EXPECT_FALSE(router.reveal(listed.id, {}));
    EXPECT_EQ(router.selectedContinuationID(), std::nullopt);
    EXPECT_EQ(router.revealRequestID(), request);
}

TEST(DashboardRouter, checklistLibraryRequestsAreNewEachTime)
{
    DashboardRouter router;
    router.setSearchFocused(true);
    router.openChecklistLibrary();
    const QUuid first = router.revealRequestID();
    router.openChecklistLibrary();
    EXPECT_NE(router.revealRequestID(), first);
    EXPECT_EQ(router.requestedLibraryType(), AttachmentType::checklist);
    EXPECT_FALSE(router.searchFocused());
}

TEST(DashboardRouter, reconcileForgetsOnlyCuesThatAreGone)
{
    DashboardRouter router;
    const Continuation kept = cue();
    router.reveal(kept.id, {kept});
    router.setPresentedDetails(DashboardRouter::DetailSelection{kept.id});
    QSignalSpy selection(&router, &DashboardRouter::selectedContinuationIDChanged);
    router.reconcile({kept, cue()});
    // The cue is still listed, so the selection is not even announced again.
    EXPECT_EQ(selection.count(), 0);
    router.reconcile({});
    EXPECT_EQ(router.selectedContinuationID(), std::nullopt);
    EXPECT_EQ(router.presentedDetails(), std::nullopt);
}
