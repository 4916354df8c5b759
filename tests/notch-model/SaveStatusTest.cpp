// The composer's save state built alone: Retry only while a failed save waits, Discard never while
// a save runs.
#include "Pinwell/notch-model/SaveStatus.h"
#include "CueTestModel.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

TEST(SaveStatus, retryIsOfferedOnlyForAFailedSaveAndNeverOutlivesTheStatus)
{
    CueTestModel t;
    int retries = 0;
    // Held by pointer so that the test can destroy the status while it still keeps a copy of the
    // retry action.
    auto status = std::make_unique<SaveStatus>(t.model->cues(), [&] { ++retries; });
    EXPECT_FALSE(status->retryFailedSaveAction());

    status->setFailedSave(note("Call the bank", t.now()));
    // With a failed save set, the action is no longer empty; calling it runs the callback given to
    // the constructor, so retries goes from 0 to 1.
    const std::function<void()> retry = status->retryFailedSaveAction();
    ASSERT_TRUE(retry);
    retry();
    EXPECT_EQ(retries, 1);

    // The copied function is still callable after its status is gone, but must then do nothing:
    // retries stays 1.
    status.reset();
    retry();
    EXPECT_EQ(retries, 1);
}

TEST(SaveStatus, discardForgetsTheFailedSaveAndItsErrorOnlyWhileNoSaveRuns)
{
    CueTestModel t;
    SaveStatus status(t.model->cues(), [] {});
    const Continuation failed = note("Call the bank", t.now());
    status.setFailedSave(failed);
    // The error is kept by the cue operations, not by the status, so a discard has to clear it
    // there as well as its own failed save.
    t.model->cues().setOperationError(QStringLiteral("The cue could not be saved."));

    // While the saving flag is set, a discard changes neither of the two; the same call clears
    // both once the flag is off.
    status.setIsSaving(true);
    status.discardFailedSave();
    EXPECT_EQ(status.failedSave(), failed);
    EXPECT_TRUE(t.model->cues().operationError());

    status.setIsSaving(false);
    status.discardFailedSave();
    EXPECT_EQ(status.failedSave(), std::nullopt);
    EXPECT_EQ(t.model->cues().operationError(), std::nullopt);
}
