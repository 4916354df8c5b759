#include "Pinwell/app/AppCoordinator.h"
#include "Pinwell/app/AppDelegate.h"
#include "Platform/fake/FakeSingleInstance.h"

#include <gtest/gtest.h>

using namespace pinwell;
using platform::FakeSingleInstance;
using platform::InstanceClaim;

TEST(SingleInstanceLaunch, aHandedOverStartEndsWithoutKeepingItsURLs)
{
    FakeSingleInstance instance;
    instance.answer = InstanceClaim::handedOver;
    AppDelegate delegate;
    EXPECT_FALSE(claimSingleInstance(instance, delegate, {QUrl("pinwell://library")}));
    EXPECT_EQ(instance.claims, QList<QList<QUrl>>{{QUrl("pinwell://library")}});
    EXPECT_TRUE(delegate.pendingLinks().isEmpty());
}

TEST(SingleInstanceLaunch, thePrimaryPerformsItsOwnURLsThenTheHandedOverOnesInOrder)
{
    for (const InstanceClaim claim : {InstanceClaim::primary, InstanceClaim::unavailable}) {
        FakeSingleInstance instance;
        instance.answer = claim;
        AppDelegate delegate;
        ASSERT_TRUE(claimSingleInstance(instance, delegate, {QUrl("pinwell://library")}));
        instance.receive({"pinwell://search", "https://example.com"});
        delegate.applicationDidFinishLaunching();
        instance.receive({"pinwell://new?text=a"});
        const QList<QUrl> expected = {QUrl("pinwell://library"), QUrl("pinwell://search"),
                                      QUrl("pinwell://new?text=a")};
        EXPECT_EQ(delegate.coordinator()->handledURLs(), expected);
        delegate.applicationWillTerminate();
    }
}
