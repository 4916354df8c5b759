#include "Pinwell/storage/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::storage;

TEST(StorageFiles, foldersMadeHereAreOwnerOnlyAndExistingOnesKeepTheirMode)
{
    QTemporaryDir dir;
    QFile(dir.path())
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup);
    ASSERT_TRUE(createFolders(dir.path() + "/a/b"));
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto mask = ownerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile(dir.path() + "/a").permissions() & mask, ownerOnly);
    EXPECT_EQ(QFile(dir.path() + "/a/b").permissions() & mask, ownerOnly);
    EXPECT_EQ(QFile(dir.path()).permissions() & mask,
              ownerOnly | QFile::ReadGroup | QFile::ExeGroup);
    EXPECT_TRUE(createFolders(dir.path() + "/a/b")) << "an existing folder is no failure";
}

TEST(StorageFiles, aFileInTheWayOfAFolderFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.path() + "/a", "x"));
    EXPECT_FALSE(createFolders(dir.path() + "/a/b"));
    EXPECT_FALSE(createFolders(dir.path() + "/a"));
}

TEST(StorageFiles, symbolicLinksAnywhereOnThePathAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/real/inner"));
    ASSERT_TRUE(QFile::link(dir.path() + "/real", dir.path() + "/link"));
    EXPECT_TRUE(ensureNoSymbolicLinks(dir.path() + "/real/inner/file.json"));
    EXPECT_TRUE(ensureNoSymbolicLinks("/"));
    const auto refused = ensureNoSymbolicLinks(dir.path() + "/link/inner/file.json");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, FileError::Code::readNoPermission);
}

TEST(StorageFiles, readsMapToFileErrors)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/f";
    ASSERT_TRUE(writeFile(path, "12345"));
    ASSERT_TRUE(QFile::link(path, dir.path() + "/l"));
    EXPECT_EQ(readFile(path, 5).value(), "12345");
    EXPECT_EQ(readFile(path, 4).error().code, FileError::Code::readCorruptFile);
    EXPECT_EQ(readFile(dir.path() + "/none", 4).error().code, FileError::Code::noSuchFile);
    EXPECT_EQ(readFile(dir.path() + "/l", 9).error().code, FileError::Code::readNoPermission);
}

TEST(StorageFiles, standardizedPathsResolveDotsAndRepeatedSeparators)
{
    EXPECT_EQ(standardizedPath("/a/./b//c/../d"), "/a/b/d");
    EXPECT_EQ(standardizedPath("/../x"), "/x");
    EXPECT_EQ(standardizedPath("/a/b/"), "/a/b");
}
