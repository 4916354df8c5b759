// What a freshly built controller holds, and that building it does nothing else.
#include "CueTestModel.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

TEST(Construction, aNewControllerRestsWithEmptyListsAndTouchesNothing)
{
    CueTestModel t;
    const NotchViewModel& model = *t.model;
    EXPECT_TRUE(t.repository.calls.isEmpty());
    EXPECT_EQ(t.clock.activeTimerCount(), 0);
    EXPECT_TRUE(t.center.added.empty());
    EXPECT_EQ(model.state(), NotchState{NotchState::Sleeping{false}});
    EXPECT_EQ(model.displayState(), NotchDisplayState::hidden);
    EXPECT_TRUE(model.cues().continuations().isEmpty());
    EXPECT_TRUE(model.cues().busyContinuationIDs().isEmpty());
    EXPECT_FALSE(model.cues().canUndoCueDeletion());
    EXPECT_EQ(model.currentContext().createdAt, t.now());
    EXPECT_EQ(model.contextMatch(), ContextMatch::noMatch());
    // The checklist composer starts with two empty rows, each with its own identity.
    EXPECT_EQ(model.checklist().checklistDrafts(), (QStringList{QString(), QString()}));
    ASSERT_EQ(model.checklist().checklistRowIDs().size(), 2);
    EXPECT_NE(model.checklist().checklistRowIDs()[0], model.checklist().checklistRowIDs()[1]);
}
