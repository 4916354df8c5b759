#include "Platform/DataFolderLock.h"

#include <QFile>
#include <QFileInfo>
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

// A first start finds no data folder yet: the lock makes it, so that the first copy holds the
// lock from its very first save and a second copy cannot become a second writer.
TEST(DataFolderLock, aMissingFolderIsMadeAndLocked)
{
    QTemporaryDir home;
    const QString folder = home.filePath("share/Pinwell");
    DataFolderLock first(folder);
    ASSERT_EQ(first.acquire(), Outcome::acquired);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0) << "readable by others";
    EXPECT_FALSE(freeForAnotherProcess(folder));
    EXPECT_EQ(DataFolderLock(folder).acquire(), Outcome::heldElsewhere);
}

// Where the lock file cannot be used, the folder itself is locked: still one holder at a time.
TEST(DataFolderLock, aFolderThatCannotHoldTheLockFileIsLockedItself)
{
    QTemporaryDir linked;
    ASSERT_TRUE(QFile::link(linked.filePath("elsewhere"), linked.filePath(".lock")));
    QTemporaryDir readOnly;
    ASSERT_TRUE(QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::ExeOwner));
    for (const QTemporaryDir* folder : {&linked, &readOnly}) {
        DataFolderLock first(folder->path());
        ASSERT_EQ(first.acquire(), Outcome::acquired) << folder->path().toStdString();
        EXPECT_EQ(DataFolderLock(folder->path()).acquire(), Outcome::heldElsewhere);
    }
    // The link is not followed.
    EXPECT_FALSE(QFile::exists(linked.filePath("elsewhere")));
    QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(DataFolderLock(QString()).acquire(), Outcome::unavailable);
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
