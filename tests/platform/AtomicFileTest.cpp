#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pinwell::platform;

namespace {

// Each version is large enough that a torn write would be seen: "<n>:" then n repeated.
QByteArray version(int n)
{
    QByteArray body = QByteArray::number(n) + ":";
    body += QByteArray(256 * 1024 + n * 131, char('a' + n % 26));
    return body;
}

bool isWholeVersion(const QByteArray& bytes)
{
    const int colon = bytes.indexOf(':');
    if (colon <= 0)
        return false;
    bool ok = false;
    const int n = bytes.left(colon).toInt(&ok);
    return ok && bytes == version(n);
}

QFile::Permissions modeOf(const QString& path)
{
    const auto mask = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                      QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                      QFile::ExeOther;
    return QFile(path).permissions() & mask;
}

} // namespace

TEST(AtomicFile, writesWholeFilesWithTheGivenMode)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/file.json";
    ASSERT_TRUE(writeFileAtomically(path, "one"));
    ASSERT_TRUE(writeFileAtomically(path, "two"));
    auto read = readFileLimited(path, 100);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value(), "two");
    EXPECT_EQ(modeOf(path), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left behind";
}

TEST(AtomicFile, failingWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/file.json";
    ASSERT_TRUE(writeFileAtomically(path, "kept"));
    auto result = writeFileAtomically(dir.path() + "/missing-folder/file.json", "x");
    EXPECT_EQ(result.error(), FileWriteError::cannotCreate);
    EXPECT_EQ(readFileLimited(path, 100).value(), "kept");
}

TEST(AtomicFile, readRefusesWhatItShouldNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/file";
    ASSERT_TRUE(writeFileAtomically(path, "0123456789"));
    EXPECT_EQ(readFileLimited(path, 9).error(), FileReadError::tooLarge);
    EXPECT_EQ(readFileLimited(dir.path() + "/none", 9).error(), FileReadError::missing);
    EXPECT_EQ(readFileLimited(dir.path(), 9).error(), FileReadError::notAFile);
    ASSERT_TRUE(QFile::link(path, dir.path() + "/link"));
    EXPECT_EQ(readFileLimited(dir.path() + "/link", 100).error(), FileReadError::symbolicLink);
}

TEST(AtomicFile, aWriterKilledMidWriteLeavesTheOldOrTheNewFileNeverATornOne)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/continuations.json";
    ASSERT_TRUE(writeFileAtomically(path, version(0)));
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 1;; ++n)
                (void)writeFileAtomically(path, version(n % 40));
        }
        usleep(2000 + round * 1500);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        auto bytes = readFileLimited(path, 64 * 1024 * 1024);
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(isWholeVersion(bytes.value())) << "round " << round;
    }
}

TEST(AtomicFile, privateFolderIsOwnerOnly)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/a/b";
    ASSERT_TRUE(ensurePrivateFolder(folder));
    EXPECT_EQ(modeOf(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
