#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/linux/MountTable.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pinwell::platform;

namespace {

struct LinuxBookmarks : ::testing::Test {
    QTemporaryDir dir;
    LinuxFileBookmarks bookmarks;

    QString write(const QString& name, const QByteArray& content = "text")
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    static quint64 inodeOf(const QString& path)
    {
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        return info.st_ino;
    }
    QByteArray bookmark(const QString& path)
    {
        auto made = bookmarks.createBookmark(path);
        EXPECT_TRUE(made.isOk());
        return made.isOk() ? made.value() : QByteArray();
    }
};

} // namespace

namespace pinwell::platform {
void PrintTo(const BookmarkResolution& r, std::ostream* os)
{
    *os << r.path.toStdString() << (r.isStale ? " (stale)" : "");
}
} // namespace pinwell::platform

TEST_F(LinuxBookmarks, identityIsTheInodeOnAVolumeWithAUuidAndNoDocumentIdentifier)
{
    const QString path = write("report.txt");
    const auto values = bookmarks.resourceValues(path);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->fileIdentifier.toULongLong(), inodeOf(path));
    EXPECT_FALSE(values->documentIdentifier.isValid());
    const QString volume = values->volumeUUID.toString();
    EXPECT_FALSE(QUuid::fromString(volume).isNull());
    EXPECT_EQ(volume, volume.toUpper());
    EXPECT_EQ(values->isAliasFile, false);
    EXPECT_EQ(values->isSymbolicLink, false);
    EXPECT_EQ(values->kind, FileKind::regular);
    EXPECT_TRUE(values->modificationTime);
    EXPECT_TRUE(bookmarks.volumeSupportsPersistentObjectIDs(path));
}

TEST_F(LinuxBookmarks, aSymbolicLinkIsReadAsItselfNotItsTarget)
{
    const QString target = write("target.txt");
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(target, link));
    const auto values = bookmarks.resourceValues(link);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->isSymbolicLink, true);
    EXPECT_EQ(values->kind, FileKind::symbolicLink);
    EXPECT_NE(values->fileIdentifier.toULongLong(), inodeOf(target));
}

TEST_F(LinuxBookmarks, aMissingItemHasNoValues)
{
    EXPECT_FALSE(bookmarks.resourceValues(dir.filePath("absent")));
    EXPECT_FALSE(bookmarks.fileExists(dir.filePath("absent")));
    EXPECT_TRUE(bookmarks.createBookmark(dir.filePath("absent")).isError());
}

TEST_F(LinuxBookmarks, theBookmarkRecordsTheFileAndReadsBackItsValues)
{
    const QString path = write("a.txt");
    const QByteArray data = bookmark(path);
    const auto recorded = bookmarks.resourceValuesFromBookmark(data);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(*recorded, *bookmarks.resourceValues(path));
    const QJsonObject record = QJsonDocument::fromJson(data).object();
    EXPECT_EQ(record["version"].toInt(), 1);
    EXPECT_EQ(record["path"].toString(), path);
    EXPECT_FALSE(record.contains("documentIdentifier"));
}

TEST_F(LinuxBookmarks, bytesThatAreNotARecordDoNotResolve)
{
    for (const QByteArray& data :
         {QByteArray(), QByteArray("garbage"), QByteArray(R"({"format":"other","version":1})"),
          QByteArray(R"({"format":"pinwell.bookmark","version":2,"path":"/x"})"),
          QByteArray(R"({"format":"pinwell.bookmark","version":1,"path":"relative"})")}) {
        EXPECT_FALSE(bookmarks.resourceValuesFromBookmark(data)) << data.constData();
        EXPECT_FALSE(bookmarks.resolveBookmark(data)) << data.constData();
    }
}

TEST_F(LinuxBookmarks, identifiersKeepTheTypeTheyWereStoredWith)
{
    const QByteArray data = R"({"format":"pinwell.bookmark","version":1,"path":"/x",
        "fileIdentifier":1.5,"documentIdentifier":"12","volumeUUID":7})";
    const auto recorded = bookmarks.resourceValuesFromBookmark(data);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->fileIdentifier.typeId(), QMetaType::Double);
    EXPECT_EQ(recorded->documentIdentifier.typeId(), QMetaType::QString);
    EXPECT_NE(recorded->volumeUUID.typeId(), QMetaType::QString);
}

TEST_F(LinuxBookmarks, aFileInPlaceResolvesFreshAndARenamedOrMovedOneIsFoundNearby)
{
    const QString path = write("docs/plan.txt");
    const QByteArray data = bookmark(path);
    EXPECT_EQ(bookmarks.resolveBookmark(data), (BookmarkResolution{path, false}));

    const QString renamed = dir.filePath("docs/plan-final.txt");
    ASSERT_TRUE(QFile::rename(path, renamed));
    EXPECT_EQ(bookmarks.resolveBookmark(data), (BookmarkResolution{renamed, true}));

    QDir().mkpath(dir.filePath("archive"));
    const QString moved = dir.filePath("archive/plan.txt");
    ASSERT_TRUE(QFile::rename(renamed, moved));
    EXPECT_EQ(bookmarks.resolveBookmark(data), (BookmarkResolution{moved, true}));
}

TEST_F(LinuxBookmarks, aDeletedFileResolvesToItsRecordedPath)
{
    const QString path = write("gone.txt");
    const QByteArray data = bookmark(path);
    QFile::remove(path);
    EXPECT_EQ(bookmarks.resolveBookmark(data), (BookmarkResolution{path, false}));
    EXPECT_FALSE(bookmarks.fileExists(path));
}

TEST_F(LinuxBookmarks, aFileWithTheRecordedInodeButAnotherBirthTimeIsNotTheRecordedFile)
{
    const QString path = write("reused.txt");
    QJsonObject record = QJsonDocument::fromJson(bookmark(path)).object();
    ASSERT_TRUE(record.contains("birthTime"))
        << "the test folder's file system keeps no birth time";
    record["birthTime"] = record["birthTime"].toInteger() - 1'000'000'000;
    const QByteArray data = QJsonDocument(record).toJson();
    // Not found elsewhere either: the resolution falls back to the path, for the identity check.
    EXPECT_EQ(bookmarks.resolveBookmark(data), (BookmarkResolution{path, false}));
}

TEST_F(LinuxBookmarks, accessIsRefusedOnlyForItemsThatExistAndCannotBeRead)
{
    const QString path = write("private.txt");
    EXPECT_TRUE(bookmarks.startAccessing(path));
    EXPECT_TRUE(bookmarks.startAccessing(dir.filePath("absent")));
    if (::geteuid() != 0) { // root reads everything
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
        EXPECT_FALSE(bookmarks.startAccessing(path));
    }
}

TEST(MountTable, parsesMountInfoWithEscapedPaths)
{
    const QByteArray text =
        "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "31 28 0:28 / /media/My\\040Disk rw - vfat /dev/sdb1 rw,fmask=0022\n"
        "35 28 0:40 /@home /home rw shared:1 - btrfs /dev/sda2 rw,subvolid=257,subvol=/@home\n"
        "broken line\n";
    const QList<MountEntry> mounts = parseMountInfo(text);
    ASSERT_EQ(mounts.size(), 3);
    EXPECT_EQ(mounts[0], (MountEntry{254, 0, "/", "/", "ext4", "/dev/vda", "rw"}));
    EXPECT_EQ(mounts[1].mountPoint, "/media/My Disk");
    EXPECT_EQ(mounts[1].fsType, "vfat");
    EXPECT_EQ(mounts[2].root, "/@home");
    EXPECT_EQ(mounts[2].fsType, "btrfs"); // optional fields before "-" are skipped
    EXPECT_EQ(mounts[2].superOptions, "rw,subvolid=257,subvol=/@home");
}

TEST(MountTable, theHoldingMountIsTheLongestPrefixPreferringTheFilesDevice)
{
    const QList<MountEntry> mounts = {{254, 0, "/", "/", "ext4", "/dev/vda", ""},
                                      {0, 40, "/", "/home", "btrfs", "/dev/sda2", ""},
                                      {0, 41, "/", "/home/u/mnt", "tmpfs", "tmpfs", ""}};
    EXPECT_EQ(mountHolding(mounts, 0, 40, "/home/u/a.txt")->mountPoint, "/home");
    EXPECT_EQ(mountHolding(mounts, 0, 41, "/home/u/mnt/x")->mountPoint, "/home/u/mnt");
    EXPECT_EQ(mountHolding(mounts, 0, 40, "/home/u/mnt/x")->mountPoint, "/home");
    EXPECT_EQ(mountHolding(mounts, 9, 9, "/homeless")->mountPoint, "/");
    EXPECT_EQ(mountHolding(mounts, 9, 9, "/home/u/mnt/x")->mountPoint, "/home/u/mnt");
}

TEST(MountTable, fileSystemsWithoutAUuidGetAStableOneOfTheirOwnPerMount)
{
    const QTemporaryDir noDevices;
    const MountEntry tmp{0, 30, "/", "/tmp", "tmpfs", "tmpfs", "rw"};
    MountEntry shm = tmp;
    shm.mountPoint = "/dev/shm";
    shm.minor = 31;
    MountEntry remounted = tmp;
    remounted.minor = 77; // device numbers of tmpfs change from boot to boot
    const QString uuid = volumeUUID(tmp, noDevices.path());
    EXPECT_FALSE(QUuid::fromString(uuid).isNull());
    EXPECT_EQ(uuid, uuid.toUpper());
    EXPECT_EQ(volumeUUID(remounted, noDevices.path()), uuid);
    EXPECT_NE(volumeUUID(shm, noDevices.path()), uuid);

    const MountEntry overlayA{0, 50, "/", "/", "overlay", "overlay", "rw,upperdir=/a/upper"};
    MountEntry overlayB = overlayA;
    overlayB.superOptions = "rw,upperdir=/b/upper";
    EXPECT_NE(volumeUUID(overlayA, noDevices.path()), volumeUUID(overlayB, noDevices.path()));
}

TEST(MountTable, onlyFileSystemsThatKeepInodeNumbersSupportPersistentIdentifiers)
{
    for (const char* type : {"ext4", "xfs", "btrfs", "tmpfs", "overlay"})
        EXPECT_TRUE(hasStableInodes(type)) << type;
    for (const char* type : {"vfat", "exfat", "fuseblk", "cifs", "proc", ""})
        EXPECT_FALSE(hasStableInodes(type)) << type;
}
