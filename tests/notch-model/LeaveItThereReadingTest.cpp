// The note read as a sentence naming another place: the live reading and the press-again rule.
#include "Pinwell/notch-model/LeaveItThereReading.h"
#include "Platform/fake/FakeClock.h"

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Drives LeaveItThereReading with a fake clock and a list holding one application, so time moves
// only through clock.advance and applicationReads counts how often the list is fetched. parse
// looks for a place named in the note and reuses the fetched list for a minute, while isFirstPress
// remembers the pressed text between calls.
class LeaveItThereReadingTest : public ::testing::Test {
protected:
    platform::FakeClock clock;
    int applicationReads = 0;
    const std::function<QList<LeaveItThereApp>()> applications = [this] {
        ++applicationReads;
        return QList<LeaveItThereApp>{{"Figma", "com.figma.Desktop"}};
    };
    LeaveItThereReading reading{
        LeaveItThereReading::Services{.clock = clock, .applications = applications}};
};

TEST_F(LeaveItThereReadingTest, TheLiveReadingListsApplicationsOncePerMinute)
{
    const QString note = "when I open Figma, check the comments";
    const auto match = reading.parse(note);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->name, (TextRange{12, 5}));
    reading.parse(note);
    clock.advance(std::chrono::seconds(59));
    reading.parse(note);
    EXPECT_EQ(applicationReads, 1);
    // 59 and 1 make 60 seconds since the first fetch: a list exactly one minute old is fetched
    // again.
    clock.advance(std::chrono::seconds(1));
    reading.parse(note);
    EXPECT_EQ(applicationReads, 2);

    EXPECT_FALSE(reading.parse("check the comments"));
    EXPECT_EQ(applicationReads, 2) << "a plain note reads no applications";
}

TEST_F(LeaveItThereReadingTest, ASecondPressWithTheSameTextLeavesItHere)
{
    EXPECT_TRUE(reading.isFirstPress("when I open Reports, file"));
    EXPECT_FALSE(reading.isFirstPress("when I open Reports, file"));
    // The second press uses up the remembered one, so a third press with the same text counts as a
    // first again.
    EXPECT_TRUE(reading.isFirstPress("when I open Reports, file"));

    // Another text, or a forgotten press, starts over.
    EXPECT_TRUE(reading.isFirstPress("when I open Reports, file it"));
    reading.forgetPress();
    EXPECT_TRUE(reading.isFirstPress("when I open Reports, file it"));
}

} // namespace
