/*
 * Tries the clean-up of temporary files left by interrupted saves, and the resolving of the data
 * and configuration folders, inside throwaway directories. A leftover is told by its name, its
 * place and its age: removeStaleTemporaryFiles takes the start time of the run, spares files
 * changed after it, and returns how many it removed. The tests set the modification times
 * themselves, because a file just made would count as belonging to the current run.
 */
#include "Pinwell/storage/DataFolders.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

using namespace pinwell;

namespace {

// Taken once, before the tests run, so a file they create and leave alone is newer than this.
const QDateTime startedAt = QDateTime::currentDateTimeUtc();

void makeFile(const QString& path, bool stale = true)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"schemaVersion\": 1");
    file.close();
    if (stale) {
        // Sets both the access and the modification time. utimbuf holds whole seconds only, which
        // is enough for an hour; the test of the last second before a start needs a finer call.
        const utimbuf hourAgo{startedAt.toSecsSinceEpoch() - 3600,
                              startedAt.toSecsSinceEpoch() - 3600};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &hourAgo), 0);
    }
}

} // namespace

TEST(DataFolders, startRemovesTheTemporaryFilesOfInterruptedSavesOnly)
{
    QTemporaryDir dir;
    const DataFolders folders =
        DataFolders::resolve(dir.path() + "/data/Pinwell", dir.path() + "/config/Pinwell");
    const QString data = folders.applicationSupport;
    struct Case {
        QString path;
        bool removed;
        bool stale = true;
    };
    // The form to remove is a leading dot, the file's name, another dot and six letters or digits.
    // So .abc is too short, and .abc-ef has six characters but one is a hyphen. The file must also
    // lie in one of the two folders or in a folder directly inside, and be older than the start.
    const QList<Case> cases = {
        {data + "/.continuations-v1.json.a1B2c3", true},
        {data + "/.file-shelf.json.ZZZZZZ", true},
        {data + "/LinkPreviews/.8F1C2D3E-0000-4000-8000-000000000001.json.x9y8z7", true},
        {dir.path() + "/config/Pinwell/.defaults.json.Q1w2E3", true},
        {data + "/continuations-v1.json", false},
        {data + "/continuations-v1.json.unreadable", false},
        {data + "/.continuations-v1.json.abc", false},    // not the temporary form
        {data + "/.continuations-v1.json.abc-ef", false}, // not the temporary form
        {data + "/.hidden", false},
        {data + "/.continuations-v1.json.k4k4k4", false, false}, // a save of this run
        {data + "/LinkPreviews/deep/.x.json.a1b2c3", false},     // two folders down
    };
    for (const Case& c : cases)
        makeFile(c.path, c.stale);
    // Links are neither followed nor removed.
    QTemporaryDir outside;
    // Old enough and named like a leftover, so nothing but the link in front of it keeps it from
    // being removed.
    makeFile(outside.path() + "/.notes.txt.a1b2c3");
    ASSERT_TRUE(QFile::link(outside.path(), data + "/Linked"));
    ASSERT_TRUE(QFile::link(outside.path() + "/.notes.txt.a1b2c3", data + "/.link.json.a1b2c3"));

    // The four cases marked as removed, with neither link counted. The second call below returns 0
    // because nothing that qualifies is left.
    EXPECT_EQ(folders.removeStaleTemporaryFiles(startedAt), 4);
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(c.path), !c.removed) << c.path.toStdString();
    EXPECT_TRUE(QFile::exists(outside.path() + "/.notes.txt.a1b2c3"));
    EXPECT_TRUE(QFileInfo(data + "/.link.json.a1b2c3").isSymLink());
    EXPECT_EQ(folders.removeStaleTemporaryFiles(startedAt), 0);
}

// A save killed a moment before the next start is as stale as one killed an hour before; a
// save a moment after the start is this run's own.
TEST(DataFolders, startRemovesTheLeftoversOfSavesKilledWithinTheSecondBefore)
{
    QTemporaryDir dir;
    const DataFolders folders =
        DataFolders::resolve(dir.path() + "/data/Pinwell", dir.path() + "/config/Pinwell");
    // Places the start 600 ms into a second. The killed save then falls at 200 ms and this run's
    // save at 700 ms of that same second, so a comparison in whole seconds could not tell the
    // three apart.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(
        QDateTime::currentDateTimeUtc().toSecsSinceEpoch() * 1000 + 600, Qt::UTC);
    const auto makeAt = [](const QString& path, const QDateTime& modified) {
        makeFile(path, false);
        const qint64 msecs = modified.toMSecsSinceEpoch();
        // Splits the time into seconds and nanoseconds: a remainder of 200 ms becomes 200,000,000
        // ns.
        const timespec at{time_t(msecs / 1000), long(msecs % 1000) * 1'000'000};
        const timespec times[2] = {at, at};
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
    };
    const QString killed = folders.applicationSupport + "/.continuations-v1.json.a1B2c3";
    const QString ours = folders.applicationSupport + "/.continuations-v1.json.d4E5f6";
    ASSERT_TRUE(makeAt(killed, start.addMSecs(-400)));
    ASSERT_TRUE(makeAt(ours, start.addMSecs(100)));
    EXPECT_EQ(folders.removeStaleTemporaryFiles(start), 1);
    EXPECT_FALSE(QFile::exists(killed));
    EXPECT_TRUE(QFile::exists(ours));
}

TEST(DataFolders, resolvesLinksOnTheWayOnceAndKeepsTheMissingRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/var/home/ann"));
    ASSERT_TRUE(QFile::link(dir.path() + "/var/home", dir.path() + "/home"));
    // The temporary directory may itself be reached through a link, so the expected path starts
    // from its canonical form. Only the part that exists is asked for, since canonicalFilePath
    // returns an empty string for a missing path.
    const QString real = QFileInfo(dir.path()).canonicalFilePath() + "/var/home/ann";
    const DataFolders folders = DataFolders::resolve(dir.path() + "/home/ann/.local/share/Pinwell",
                                                     dir.path() + "/home/ann/./.config//Pinwell");
    EXPECT_EQ(folders.applicationSupport, real + "/.local/share/Pinwell");
    EXPECT_EQ(folders.configuration, real + "/.config/Pinwell");
    EXPECT_EQ(folders.fileShelfFile(), real + "/.local/share/Pinwell/file-shelf.json");
    EXPECT_EQ(folders.continuationsFile(), real + "/.local/share/Pinwell/continuations-v1.json");
    EXPECT_FALSE(QFile::exists(real + "/.local")) << "resolving creates nothing";

    pinwell::test::ScopedXdgHome xdg;
    EXPECT_EQ(DataFolders::resolve().applicationSupport,
              QFileInfo(xdg.path()).canonicalFilePath() + "/data/Pinwell");
}
