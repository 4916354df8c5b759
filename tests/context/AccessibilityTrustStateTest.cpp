#include "Pinwell/context/AccessibilityTrustState.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell;

TEST(AccessibilityTrustState, publishesOnlyChanges)
{
    bool trusted = false;
    int reads = 0;
    AccessibilityTrustState state([&] {
        ++reads;
        return trusted;
    });
    EXPECT_EQ(reads, 1) << "trust is read once to start";
    EXPECT_FALSE(state.isTrusted());
    QSignalSpy spy(&state, &AccessibilityTrustState::isTrustedChanged);

    EXPECT_FALSE(state.refresh());
    EXPECT_FALSE(state.refresh());
    EXPECT_EQ(spy.count(), 0);

    trusted = true; // granted in the system settings
    EXPECT_TRUE(state.refresh());
    EXPECT_TRUE(state.isTrusted());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), true);
    EXPECT_TRUE(state.refresh());
    EXPECT_EQ(spy.count(), 1);
}
