// The identity rule against the real Linux bookmarks, on files in a temporary folder.
#include "Pinwell/services/FileBookmarkService.h"
#include "Platform/linux/LinuxFileBookmarks.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pinwell;
using namespace pinwell::FileBookmarkService;

namespace {

struct OnDisk : ::testing::Test {
    QTemporaryDir dir;
    platform::LinuxFileBookmarks files;
    QString path = dir.filePath("notes.txt");

    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Moves the file's last modification by `seconds` from now, so that birth times compare
    // the same way on every machine without waiting.
    static void setModifiedFromNow(const QString& path, int seconds)
    {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        now.tv_sec += seconds;
        const struct timespec times[2] = {now, now};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    QByteArray bookmarkOf(const QString& file)
    {
        auto made = makeBookmark(QUrl::fromLocalFile(file), files);
        EXPECT_TRUE(made.isOk());
        return made.isOk() ? made.value() : QByteArray();
    }
    platform::Status<AccessError> check(const QByteArray& data)
    {
        const auto reference = resolve(data, path, files);
        if (!reference)
            return platform::fail(reference.error());
        return validateIdentity(reference.value(), files);
    }
};

} // namespace

TEST_F(OnDisk, theFileItselfPassesAlsoAfterBeingWrittenInPlace)
{
    write(path, "v1");
    const QByteArray data = bookmarkOf(path);
    EXPECT_TRUE(check(data));
    write(path, "v2, same inode");
    EXPECT_TRUE(check(data));
    EXPECT_EQ(availability(data, path, files).kind(), Availability::Kind::available);
}

TEST_F(OnDisk, anEditorsSaveByRenameStillOpens)
{
    write(path, "v1");
    setModifiedFromNow(path, -3600); // last saved an hour ago
    const QByteArray data = bookmarkOf(path);
    const QString temporary = dir.filePath(".notes.txt.swp");
    write(temporary, "v2");
    ASSERT_EQ(
        ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_NE(fileIdentity(QUrl::fromLocalFile(path), files).value(),
              identityFromBookmark(data, files).value()); // a new inode
    EXPECT_TRUE(check(data));
    EXPECT_EQ(availability(data, path, files).kind(), Availability::Kind::available);
}

TEST_F(OnDisk, anOlderFileMovedOverTheOriginalIsADifferentFile)
{
    const QString other = dir.filePath("other.txt");
    write(other, "someone else's notes"); // born now
    write(path, "v1");
    setModifiedFromNow(path, 3600); // the original's last change is later than the other's birth
    const QByteArray data = bookmarkOf(path);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    EXPECT_EQ(check(data).error(), AccessError::identityChanged);
    EXPECT_EQ(availability(data, path, files).kind(), Availability::Kind::accessRevoked);
}

TEST_F(OnDisk, aNewFileWithTheRecordedInodeButAnotherBirthIsADifferentFile)
{
    write(path, "v1");
    // Stands for the original having been deleted and its inode number given to this file: the
    // bookmark says the file with this inode was born a second earlier.
    QJsonObject record = QJsonDocument::fromJson(bookmarkOf(path)).object();
    ASSERT_TRUE(record.contains("birthTime"));
    record["birthTime"] = record["birthTime"].toInteger() - 1'000'000'000;
    const QByteArray data = QJsonDocument(record).toJson(QJsonDocument::Compact);
    EXPECT_EQ(check(data).error(), AccessError::identityChanged);
}

TEST_F(OnDisk, aFileRenamedNearbyIsFoundAndReportedMoved)
{
    write(path, "v1");
    const QByteArray data = bookmarkOf(path);
    QDir(dir.path()).mkdir("Done");
    const QString moved = dir.filePath("Done/notes-final.txt");
    ASSERT_TRUE(QFile::rename(path, moved));
    EXPECT_EQ(availability(data, path, files),
              (Availability{Availability::Moved{QUrl::fromLocalFile(moved)}}));
    EXPECT_TRUE(validateIdentity(resolve(data, path, files).value(), files));
}

TEST_F(OnDisk, deletedAndSymlinkedFilesGiveTheirErrors)
{
    write(path, "v1");
    const QByteArray data = bookmarkOf(path);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(availability(data, path, files).kind(), Availability::Kind::missing);

    const QString target = dir.filePath("target.txt");
    write(target, "elsewhere");
    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_EQ(check(data).error(), AccessError::indirectReference);
    EXPECT_EQ(makeBookmark(QUrl::fromLocalFile(path), files).error(),
              MakeBookmarkError(AccessError::indirectReference));
}
