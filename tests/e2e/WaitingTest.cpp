#include "support/e2e/Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// The waits every journey is built on: they outlast a machine that gets busy while they wait,
// and they end before CTest would end the journey without a word.

using namespace pinwell::e2e;
using namespace std::chrono_literals;

TEST(Waiting, aMachineThatGetsBusyDuringAWaitStretchesTheRestOfIt)
{
    QElapsedTimer clock;
    clock.start();
    // Idle when the wait begins; a fifth of a second later, six tasks for each processor.
    readLoadWith([&]() -> std::optional<MachineLoad> {
        const double busy = 6.0 * QThread::idealThreadCount();
        return MachineLoad{clock.elapsed() < 200 ? 0.0 : busy, 0};
    });
    // What comes after 2 s comes within a second as the idle machine counts it: about 0.2 s
    // idle and 0.3 s busy.
    const bool came = waitUntil([&] { return clock.elapsed() >= 2000; }, 1s);
    readLoadWith({});
    EXPECT_TRUE(came) << "the wait ended after " << clock.elapsed() << " ms";
}

namespace {

constexpr const char* childMark = "PINWELL_WAITING_CHILD";

} // namespace

TEST(Waiting, aJourneyOutOfTimeEndsItsWaitAndSaysSo)
{
    if (qEnvironmentVariableIsSet(childMark)) {
        // A journey whose CTest timeout leaves it one second to wait.
        EXPECT_TRUE(waitUntil([] { return false; }, 600s)) << "the wait ended";
        return;
    }
    QTemporaryDir scratch;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childMark, "1");
    environment.insert("PINWELL_TEST_TIMEOUT", "21");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setStandardOutputFile(scratch.filePath("output"));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(child.waitForStarted());
    const bool ended = waitUntil([&] { return child.waitForFinished(50); }, 120s);
    if (!ended)
        child.kill();
    QFile outputFile(scratch.filePath("output"));
    const QString output =
        outputFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(outputFile.readAll()) : QString();
    ASSERT_TRUE(ended) << "the child still waits";
    EXPECT_NE(child.exitCode(), 0);
    EXPECT_TRUE(output.contains("the journey is out of time")) << output.toStdString();
    EXPECT_TRUE(output.contains("the wait ended")) << output.toStdString();
}
