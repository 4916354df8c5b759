/*
 * Checks what claimSingleInstance does with a launch's URLs for the outcomes a fake instance gives
 * here: a launch handed over keeps none of them, while the others perform their own URLs first and
 * then the ones received later.
 */
#include "Pinwell/app/AppDelegate.h"
#include "Platform/fake/FakeSingleInstance.h"
#include "RecordingCoordinator.h"

#include <gtest/gtest.h>

using namespace pinwell;
using platform::FakeSingleInstance;
using platform::InstanceClaim;
using test::RecordingDelegate;

TEST(SingleInstanceLaunch, aHandedOverStartEndsWithoutKeepingItsURLs)
{
    FakeSingleInstance instance;
    instance.answer = {InstanceClaim::handedOver, {}};
    RecordingDelegate r;
    EXPECT_EQ(claimSingleInstance(instance, r.delegate, {QUrl("pinwell://library")}).outcome,
              InstanceClaim::handedOver);
    EXPECT_EQ(instance.claims, QList<QList<QUrl>>{{QUrl("pinwell://library")}});
    EXPECT_TRUE(r.delegate.pendingLinks().isEmpty());
}

TEST(SingleInstanceLaunch, thePrimaryPerformsItsOwnURLsThenTheHandedOverOnesInOrder)
{
    // Both outcomes run through the same steps and the same expected calls, so an unavailable
    // claim has to start the program just as a primary one does.
    for (const InstanceClaim claim : {InstanceClaim::primary, InstanceClaim::unavailable}) {
        FakeSingleInstance instance;
        instance.answer = {claim, {}};
        RecordingDelegate r;
        ASSERT_EQ(claimSingleInstance(instance, r.delegate, {QUrl("pinwell://library")}).outcome,
                  claim);
        // This arrives before start(), so the search link has to be held and then performed after
        // the launch's own link.
        instance.receive({"pinwell://search", "https://example.com"});
        r.delegate.start();
        instance.receive({"pinwell://new?text=a"});
        instance.receive({});
        instance.receive({"https://example.com"});
        EXPECT_EQ(r.calls(), (QStringList{"start", "pinwell://library", "pinwell://search",
                                          "pinwell://new?text=a", "forward"}))
            << "a plain second start brings the program forward; refused URLs do nothing";
    }
}
