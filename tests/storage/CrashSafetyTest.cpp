#include "Pinwell/storage/ContinuationStore.h"
#include "Pinwell/storage/DataFolders.h"
#include "Pinwell/storage/StorageFiles.h"
#include "Platform/Clock.h"
#include "TestCues.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pinwell;
using namespace pinwell::test;

// A writer killed while it rewrites the cue file leaves the old or the new file, never a torn one:
// whatever is on disk after the kill still loads.
TEST(CrashSafety, aKilledWriterLeavesAWholeCueFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/continuations-v1.json";
    {
        ContinuationStore store(path, platform::Clock::system());
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(store.save(note(QString("seed %1 ").arg(i) + QString(200, 'x'))));
    }
    for (int round = 0; round < 10; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ContinuationStore store(path, platform::Clock::system());
            for (int n = 0;; ++n)
                (void)store.save(note(QString("child %1 %2").arg(round).arg(n)));
        }
        usleep(3000 + round * 2000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ContinuationStore reader(path, platform::Clock::system());
        auto loaded = reader.load();
        ASSERT_TRUE(loaded) << "round " << round << ": " << loaded.error().message().toStdString();
        EXPECT_GE(loaded.value().size(), 400);
    }
    // The next start removes what the killed saves left half written beside the file.
    const DataFolders folders = DataFolders::resolve(dir.path(), dir.path() + "/config");
    folders.removeStaleTemporaryFiles(QDateTime::currentDateTimeUtc().addSecs(60));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"continuations-v1.json"});
}
