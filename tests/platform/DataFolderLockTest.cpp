#include "Platform/DataFolderLock.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pinwell::platform::DataFolderLock;
using Outcome = DataFolderLock::Outcome;

namespace {

// Whether another process can take the lock now, as another start of the program would.
bool freeForAnotherProcess(const QString& folder)
{
    QProcess other;
    other.start(QStringLiteral("flock"),
                {"--nonblock", "--conflict-exit-code", "75", folder + "/.lock", "true"});
    other.waitForFinished(10'000);
    EXPECT_TRUE(other.exitCode() == 0 || other.exitCode() == 75) << other.exitCode();
    return other.exitCode() == 0;
}

} // namespace

TEST(DataFolderLock, oneHolderAtATimeAndFreeAgainWhenTheHolderEnds)
{
    QTemporaryDir folder;
    {
        DataFolderLock first(folder.path());
        ASSERT_EQ(first.acquire(), Outcome::acquired);
        EXPECT_EQ(first.acquire(), Outcome::acquired);
        EXPECT_FALSE(freeForAnotherProcess(folder.path()));
        DataFolderLock second(folder.path());
        EXPECT_EQ(second.acquire(), Outcome::heldElsewhere);
        EXPECT_FALSE(second.isHeld());
    }
    EXPECT_TRUE(freeForAnotherProcess(folder.path()));
    DataFolderLock again(folder.path());
    EXPECT_EQ(again.acquire(), Outcome::acquired);
}

TEST(DataFolderLock, aFolderThatCannotHoldTheLockFileIsUnavailable)
{
    QTemporaryDir folder;
    EXPECT_EQ(DataFolderLock(folder.filePath("missing")).acquire(), Outcome::unavailable);
    EXPECT_EQ(DataFolderLock(QString()).acquire(), Outcome::unavailable);
    // A link in place of the lock file is not followed.
    ASSERT_TRUE(QFile::link(folder.filePath("elsewhere"), folder.filePath(".lock")));
    EXPECT_EQ(DataFolderLock(folder.path()).acquire(), Outcome::unavailable);
    EXPECT_FALSE(QFile::exists(folder.filePath("elsewhere")));
}

TEST(DataFolderLock, aProgramStartedByTheHolderDoesNotKeepTheLock)
{
    QTemporaryDir folder;
    qint64 started = 0;
    {
        DataFolderLock lock(folder.path());
        ASSERT_EQ(lock.acquire(), Outcome::acquired);
        ASSERT_TRUE(QProcess::startDetached(QStringLiteral("sleep"), {"5"}, {}, &started));
    }
    EXPECT_TRUE(freeForAnotherProcess(folder.path()));
    QProcess::execute(QStringLiteral("kill"), {QString::number(started)});
}
