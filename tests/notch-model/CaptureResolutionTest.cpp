// The capture-time read of a file manager's selection or a design tool's project.
#include "ComposerTestModel.h"
#include "support/TestSupport.h"

#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/notch-model/CaptureResolution.h"
#include "Pinwell/notch-model/PillState.h"
#include "Platform/fake/AnswerGate.h"
#include "Platform/fake/FakeClock.h"
#include "tests/support/notch-model/FakePlaceQueries.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;
using namespace std::chrono_literals;

namespace {

// Runs the resolution through the whole view model. Opening the composer on a place that is not
// fully known starts a read; the test holds or releases its answer at the gate and then checks the
// capture place, the message and the number of reads.
class CaptureResolutionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vm.setPlaceQueries(&places);
        places.refresh = [this](PinwellContext) -> QCoro::Task<std::optional<PinwellContext>> {
            // Counted before the wait at the gate, so a read whose answer is still held back is
            // already included.
            ++reads;
            co_await gate.wait();
            // Queued answers are used up first, one for each read. When none are left, every
            // further read gets the same fixed answer.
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
    // Held before opening, so the state during the read can be checked. With an open gate the
    // answer could arrive before the expectations run.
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
    // The answer replaces the current context as well as the capture place, so both now name the
    // known selection.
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
        // The read returns the same incomplete place that was opened, so no attempt can succeed.
        answer = place;
        vm.openComposer(place, false);
        t.settle();
        EXPECT_EQ(reads, 1);
        // The first read comes at once and the others follow 150 ms apart, at 150, 300 and 450 ms.
        // After two steps three reads are done and nothing is explained yet; the message comes
        // only with the fourth.
        t.advance(150ms);
        t.advance(150ms);
        EXPECT_EQ(reads, 3);
        EXPECT_EQ(vm.validationMessage(), std::nullopt);
        t.advance(150ms);
        EXPECT_EQ(reads, 4);
        EXPECT_EQ(vm.validationMessage(), message);
        EXPECT_FALSE(vm.captureResolution().isResolvingCaptureContext());
        // A whole second more brings no fifth read, so giving up also ends the retries.
        t.advance(1s);
        EXPECT_EQ(reads, 4);
    }
}

TEST_F(CaptureResolutionTest, AnotherApplicationInFrontAbortsWithoutAMessage)
{
    // An empty answer only leads to another try, while a place in another application ends the
    // resolution. That is why it stops at two reads, not four.
    answers = {std::nullopt, editorPlace()};
    vm.openComposer(fileManagerFolder(false), false);
    t.advance(150ms);
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(vm.captureResolution().captureResolutionAborted());
    EXPECT_FALSE(vm.captureResolution().isResolvingCaptureContext());
    EXPECT_EQ(vm.validationMessage(), std::nullopt);
    // After an abort the composer has no place to work with: it offers no checklists and refuses
    // to begin a note.
    EXPECT_TRUE(vm.reusableChecklists().isEmpty());
    EXPECT_FALSE(vm.beginEnteringNote());
    t.advance(1s);
    EXPECT_EQ(reads, 2);
}

TEST_F(CaptureResolutionTest, AResultOfAnEarlierOpeningIsDropped)
{
    // Both reads are scripted to answer with the file manager's folder. The second opening is for
    // another application, so that folder must not become its place, whichever read brings it.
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
    // With nothing to ask, there is no reading phase and the message appears as soon as the
    // composer opens.
    vm.setPlaceQueries(nullptr);
    vm.openComposer(framerPlace(), false);
    EXPECT_FALSE(vm.captureResolution().isResolvingCaptureContext());
    EXPECT_EQ(vm.validationMessage(), QString("Project not detected. Draft kept."));
}

// ---- The resolution alone, over a pill state, a fake clock and scripted reads. ----

class CaptureResolutionRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starting state for a resolution: the file manager is in front and the panel is expanded.
        // Tests break one of these to see a pending answer dropped or the resolution aborted.
        pill.setCurrentContext(fileManagerFolder(false));
        pill.setDisplayState(NotchDisplayState::expanded);
        places.refresh = [this](PinwellContext) -> QCoro::Task<std::optional<PinwellContext>> {
            ++reads;
            // Lets a test change the state after the read has begun and before its answer is
            // delivered.
            if (beforeAnswer)
                beforeAnswer();
            co_await gate.wait();
            // Without a scripted answer the folder stays unknown, so the resolution goes on to its
            // next try.
            co_return answers.isEmpty() ? fileManagerFolder(false) : answers.takeFirst();
        };
        resolution.setPlaceQueries(&places);
        QObject::connect(&resolution, &CaptureResolution::resolved,
                         [this](const PinwellContext& place) { resolved.append(place); });
        QObject::connect(&resolution, &CaptureResolution::gaveUp,
                         [this](const AppContextProfile&) { ++gaveUp; });
    }
    // Passes the id of the opening as it is now. A test that later assigns a new id makes this run
    // belong to an earlier opening.
    void start() { resolution.start(profile, fileManagerFolder(false), opening); }
    void advance(std::chrono::milliseconds by)
    {
        // Moving the clock makes the next read due, but the coroutines and signals behind it still
        // need the event loop, hence the settling afterwards.
        clock.advance(by);
        settle();
    }
    static void settle()
    {
        // Several rounds, because work finished in one round can post events for the next.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    platform::FakeClock clock;
    PillState pill;
    QUuid opening = QUuid::createUuid();
    // The lambda reads the member each time it is called, so the resolution sees a changed opening
    // id without being told.
    CaptureResolution resolution{{clock, pill, [this] { return opening; }}};
    FakePlaceQueries places;
    platform::AnswerGate gate;
    const AppContextProfile profile =
        AppContextProfile::profile(fileManagerApplicationId(), true, true);
    QList<std::optional<PinwellContext>> answers;
    std::function<void()> beforeAnswer;
    int reads = 0;
    QList<PinwellContext> resolved;
    int gaveUp = 0;
};

TEST_F(CaptureResolutionRules, ReadsAreRetriedOnTheClockUntilOneMeetsTheProfileOrTheyRunOut)
{
    const std::optional<PinwellContext> unknown = fileManagerFolder(false);
    const std::optional<PinwellContext> known = fileManagerFolder(true);
    const std::optional<PinwellContext> elsewhere = editorPlace();
    struct Case {
        const char* name;
        // Answers in the order the reads receive them. The fields after this one are what the run
        // must end with.
        QList<std::optional<PinwellContext>> answers;
        int reads;
        bool resolved;
        bool gaveUp;
        bool aborted;
    };
    // In the third case a known folder waits in fifth place, but the reads run out after four and
    // it is never taken. In the last, the editor at the second read ends the run although the
    // third answer would have fitted.
    const Case cases[] = {
        {"known at once", {known}, 1, true, false, false},
        {"known at the third read", {std::nullopt, unknown, known}, 3, true, false, false},
        {"never known", {unknown, std::nullopt, unknown, unknown, known}, 4, false, true, false},
        {"another application answers", {unknown, elsewhere, known}, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers = c.answers;
        reads = gaveUp = 0;
        resolved.clear();
        // Clears the abort mark, so each case is judged by its own outcome alone.
        resolution.clearAbort();
        start();
        settle();
        // Five steps reach 750 ms, well past the last possible read at 450 ms, so a read too many
        // would be noticed.
        for (int step = 0; step < 5; ++step)
            advance(150ms);
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(resolved, c.resolved ? QList<PinwellContext>{*known} : QList<PinwellContext>{});
        EXPECT_EQ(gaveUp, c.gaveUp ? 1 : 0);
        EXPECT_EQ(resolution.captureResolutionAborted(), c.aborted);
        EXPECT_FALSE(resolution.isResolvingCaptureContext());
    }
}

TEST_F(CaptureResolutionRules, TheNextReadWaitsItsTurnOnTheClock)
{
    start();
    settle();
    EXPECT_EQ(reads, 1);
    // One millisecond before the interval is over nothing may be read; at exactly 150 ms the
    // second read happens.
    advance(149ms);
    EXPECT_EQ(reads, 1);
    advance(1ms);
    EXPECT_EQ(reads, 2);
}

TEST_F(CaptureResolutionRules, AnotherApplicationInFrontWhileReadingAborts)
{
    // The answer itself is a good one, but the editor comes to the front while the read is under
    // way. The place in front therefore has to be checked again once the answer is there.
    beforeAnswer = [this] { pill.setCurrentContext(editorPlace()); };
    answers = {fileManagerFolder(true)};
    start();
    settle();
    EXPECT_TRUE(resolution.captureResolutionAborted());
    EXPECT_TRUE(resolved.isEmpty());
    EXPECT_FALSE(resolution.isResolvingCaptureContext());
}

// An answer that arrives after its opening ended changes nothing, and no read follows it.
TEST_F(CaptureResolutionRules, AnAnswerAfterTheOpeningEndedIsDropped)
{
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"cancelled", [this] { resolution.cancel(); }},
        {"collapsed", [this] { pill.setDisplayState(NotchDisplayState::hidden); }},
        {"opened again", [this] { opening = QUuid::createUuid(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        // The case that collapses the panel leaves it hidden, and a run started in that state
        // would not test the next ending.
        pill.setDisplayState(NotchDisplayState::expanded);
        reads = gaveUp = 0;
        resolved.clear();
        // This answer would resolve the place at once, so an empty result shows that it was
        // dropped, not that it was unsuitable.
        answers = {fileManagerFolder(true)};
        // The read has to be still waiting when the opening ends; the gate is released only after
        // that.
        gate.hold();
        start();
        settle();
        EXPECT_TRUE(resolution.isResolvingCaptureContext());
        end();
        gate.release();
        advance(1s);
        EXPECT_EQ(reads, 1);
        EXPECT_TRUE(resolved.isEmpty());
        EXPECT_EQ(gaveUp, 0);
        // A dropped answer is not an abort: the mark is kept for another application coming to the
        // front.
        EXPECT_FALSE(resolution.captureResolutionAborted());
    }
}

TEST_F(CaptureResolutionRules, ACancelBetweenReadsStopsTheRetries)
{
    // The first read found the folder unknown, so a retry is waiting on the clock when the cancel
    // comes. Cancelling must stop that wait without reporting that the resolution gave up.
    start();
    settle();
    resolution.cancel();
    EXPECT_FALSE(resolution.isResolvingCaptureContext());
    advance(1s);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(gaveUp, 0);
}

TEST_F(CaptureResolutionRules, NothingIsReadWithoutPlaceQueries)
{
    int started = 0;
    QObject::connect(&resolution, &CaptureResolution::started, [&] { ++started; });
    resolution.setPlaceQueries(nullptr);
    start();
    advance(1s);
    // Not even the start is announced, so a listener is not left waiting for an end that never
    // comes.
    EXPECT_EQ(started, 0);
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(resolution.isResolvingCaptureContext());
}

} // namespace
