// The capture-time read of a file manager's selection or a design tool's project.
#include "ComposerTestModel.h"
#include "support/TestSupport.h"

#include "Platform/fake/AnswerGate.h"
#include "tests/support/notch-model/FakePlaceQueries.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;
using namespace std::chrono_literals;

namespace {

class CaptureResolutionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vm.setPlaceQueries(&places);
        places.refresh = [this](PinwellContext) -> QCoro::Task<std::optional<PinwellContext>> {
            ++reads;
            co_await gate.wait();
            co_return answers.isEmpty() ? answer : answers.takeFirst();
        };
    }

    FakePlaceQueries places;
    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
    platform::AnswerGate gate;
    std::optional<PinwellContext> answer;
    QList<std::optional<PinwellContext>> answers;
    int reads = 0;
};

TEST_F(CaptureResolutionTest, AKnownSelectionAtTheFirstReadBecomesThePlace)
{
    answer = fileManagerFolder(true);
    gate.hold();
    vm.openComposer(fileManagerFolder(false), false);
    EXPECT_TRUE(vm.captureResolution().isResolvingCaptureContext());
    EXPECT_EQ(vm.validationMessage(), std::nullopt);
    EXPECT_EQ(vm.captureContext()->fileManagerFolder, std::nullopt); // reduced while reading
    EXPECT_EQ(vm.checklistLibraryStatus(), QString("Checking this place…"));

    gate.release();
    t.settle();
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(vm.captureResolution().isResolvingCaptureContext());
    EXPECT_EQ(vm.captureContext(), fileManagerFolder(true));
    EXPECT_EQ(vm.currentContext(), fileManagerFolder(true));
}

TEST_F(CaptureResolutionTest, APlaceThatNeverResolvesIsReadFourTimesThenExplained)
{
    const std::pair<PinwellContext, QString> cases[] = {
        {fileManagerFolder(false), "File manager context unavailable. Draft kept."},
        {framerPlace(), "Project not detected. Draft kept."},
    };
    for (const auto& [place, message] : cases) {
        reads = 0;
        answer = place;
        vm.openComposer(place, false);
        t.settle();
        EXPECT_EQ(reads, 1);
        t.advance(150ms);
        t.advance(150ms);
        EXPECT_EQ(reads, 3);
        EXPECT_EQ(vm.validationMessage(), std::nullopt);
        t.advance(150ms);
        EXPECT_EQ(reads, 4);
        EXPECT_EQ(vm.validationMessage(), message);
        EXPECT_FALSE(vm.captureResolution().isResolvingCaptureContext());
        t.advance(1s);
        EXPECT_EQ(reads, 4);
    }
}

TEST_F(CaptureResolutionTest, AnotherApplicationInFrontAbortsWithoutAMessage)
{
    answers = {std::nullopt, editorPlace()};
    vm.openComposer(fileManagerFolder(false), false);
    t.advance(150ms);
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(vm.captureResolution().captureResolutionAborted());
    EXPECT_FALSE(vm.captureResolution().isResolvingCaptureContext());
    EXPECT_EQ(vm.validationMessage(), std::nullopt);
    EXPECT_TRUE(vm.reusableChecklists().isEmpty());
    EXPECT_FALSE(vm.beginEnteringNote());
    t.advance(1s);
    EXPECT_EQ(reads, 2);
}

TEST_F(CaptureResolutionTest, AResultOfAnEarlierOpeningIsDropped)
{
    answer = fileManagerFolder(true);
    gate.hold();
    vm.openComposer(fileManagerFolder(false), false);
    vm.openComposer(framerPlace(), false); // the second opening reads its own place
    EXPECT_TRUE(vm.captureResolution().isResolvingCaptureContext());
    gate.release();
    t.settle();
    EXPECT_NE(vm.captureContext(), fileManagerFolder(true));
    EXPECT_EQ(vm.currentContext(), framerPlace());
}

TEST_F(CaptureResolutionTest, NoReadFromTheCaptureHintOrWithoutTheClosure)
{
    vm.setPlaceQueries(nullptr);
    vm.openComposer(framerPlace(), false);
    EXPECT_FALSE(vm.captureResolution().isResolvingCaptureContext());
    EXPECT_EQ(vm.validationMessage(), QString("Project not detected. Draft kept."));
}

} // namespace
