/*
 * Runs the storage file functions on real files and folders and checks what they return. The disk
 * tests work in a temporary folder that is deleted when they end. A full or read-only disk needs
 * more: withOwnFileSystem forks, and the child enters a mount namespace, mounts a small tmpfs over
 * the folder and runs the check there. The parent learns the outcome from the exit status alone.
 */
#include "Pinwell/storage/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pinwell;
using namespace pinwell::storage;

namespace {

// Exit status with which the child says that it could not mount. A check must not return 77
// itself, or its result is dropped.
constexpr int cannotMount = 77;

bool writeProcFile(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written =
        fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

// A mount namespace of the calling (single-threaded) process's own: directly where it may mount,
// else inside a user namespace of its own where the system allows one.
bool enterOwnMountNamespace()
{
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    // Both are read before the second unshare: inside a new user namespace they give the overflow
    // ID until the maps are written.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    // setgroups has to be denied before gid_map is written, or the kernel refuses that map to an
    // unprivileged process. For uid 1000 the uid map is "0 1000 1": a single ID, 0 inside,
    // standing for 1000 outside.
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") &&
           writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1");
}

// The exit status of `check`, run in a child process that sees at `folder` a file system of its
// own of `bytes` bytes (read-only when asked); none where the system lets no test mount one.
std::optional<int> withOwnFileSystem(const QString& folder, qint64 bytes, bool readOnly,
                                     const std::function<int()>& check)
{
    const QByteArray target = QFile::encodeName(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes);
    const pid_t child = ::fork();
    // The child ends in _exit on either path, so it never returns into the test, where destructors
    // would delete the parent's temporary folder.
    if (child == 0) {
        // The whole tree is made private first, which keeps the tmpfs mount from spreading back to
        // the parent's namespace.
        if (!enterOwnMountNamespace() ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", target.constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                    options.constData()) != 0)
            ::_exit(cannotMount);
        ::_exit(check());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == cannotMount)
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace

// A full disk and a folder that may not be written to are told apart, each with what to do.
TEST(StorageFiles, aFullDiskAndAReadOnlyFolderEachSayWhatToDo)
{
    struct Case {
        const char* what;
        bool readOnly;
        FileError::Code code;
        QString message;
    };
    const Case cases[] = {
        {"a full disk", false, FileError::Code::writeDiskFull,
         "The file couldn’t be saved because the disk is full. Free up some space on it."},
        {"a read-only folder", true, FileError::Code::writeReadOnlyFolder,
         "The file couldn’t be saved because its folder is read-only. Make the folder writable."},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // A file of 256 KiB cannot fit in 64 KiB, so the write has to fail in both cases. The
        // child's failed expectations would not reach the parent's test result, so the findings
        // are folded into 0 or 1.
        const auto status = withOwnFileSystem(dir.path(), 64 * 1024, c.readOnly, [&] {
            // A file larger than the disk, and a folder on it.
            const auto written = writeFile(dir.path() + "/cues.json", QByteArray(256 * 1024, 'x'));
            const auto folder = createFolders(dir.path() + "/Pinwell/LinkPreviews");
            const bool told = !written && written.error().code == c.code &&
                              written.error().message() == c.message;
            const bool folderTold =
                c.readOnly ? !folder && folder.error().code == c.code : bool(folder);
            // Hidden files are listed too, so a partly written file left under a dot name would be
            // noticed.
            const bool nothingLeft =
                QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty();
            return told && folderTold && nothingLeft ? 0 : 1;
        });
        if (!status)
            GTEST_SKIP() << "this system lets no test mount a file system of its own";
        EXPECT_EQ(*status, 0) << c.what;
    }
}

// The temporary folder is set to 0750 first: it differs from the 0700 expected of new folders, so
// a changed mode would show.
TEST(StorageFiles, foldersMadeHereAreOwnerOnlyAndExistingOnesKeepTheirMode)
{
    QTemporaryDir dir;
    QFile(dir.path())
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup);
    ASSERT_TRUE(createFolders(dir.path() + "/a/b"));
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // permissions() also reports the current user's own rights in separate flags; the mask drops
    // them before the comparison.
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
    // Nothing creates file.json, so a path whose last part is missing has to pass as well.
    EXPECT_TRUE(ensureNoSymbolicLinks(dir.path() + "/real/inner/file.json"));
    EXPECT_TRUE(ensureNoSymbolicLinks("/"));
    const auto refused = ensureNoSymbolicLinks(dir.path() + "/link/inner/file.json");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, FileError::Code::readNoPermission);
}

// The second argument is the largest size accepted: the 5-byte file is read at 5 and refused at 4.
// The link is read with 9, so size cannot be the reason it fails.
TEST(StorageFiles, readsMapToFileErrors)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/f";
    ASSERT_TRUE(writeFile(path, "12345"));
    ASSERT_TRUE(QFile::link(path, dir.path() + "/l"));
    EXPECT_EQ(readFile(path, 5).value(), "12345");
    EXPECT_EQ(readFile(path, 4).error().code, FileError::Code::readCorruptFile);
    EXPECT_EQ(readFile(dir.path() + "/none", 4).error().code, FileError::Code::noSuchFile);
    EXPECT_EQ(readFile(dir.path() + "/l", 9).error().code, FileError::Code::readSymbolicLink);
}

TEST(StorageFiles, standardizedPathsResolveDotsAndRepeatedSeparators)
{
    // Here "." is dropped, "//" becomes one separator and "c/.." cancels out, which leaves
    // "/a/b/d".
    EXPECT_EQ(standardizedPath("/a/./b//c/../d"), "/a/b/d");
    EXPECT_EQ(standardizedPath("/../x"), "/x");
    EXPECT_EQ(standardizedPath("/a/b/"), "/a/b");
}
