#include "Platform/linux/MountTable.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUuid>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace pinwell::platform {

namespace {

// Name-based volume UUIDs are made in this namespace, so they never collide with other
// name-based UUIDs.
const QUuid volumeNamespace("{6f1d6c38-6a0e-4f43-9a2d-0b8e5c7d3a41}");

QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool okay = false;
            const int code = digits.toInt(&okay, 8);
            if (okay && digits.size() == 3 && code < 256) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

std::optional<MountEntry> parseLine(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype separator = fields.indexOf("-");
    if (separator < 6 || separator + 2 >= fields.size())
        return std::nullopt;
    const QList<QByteArray> device = fields[2].split(':');
    if (device.size() != 2)
        return std::nullopt;
    bool majorOkay = false, minorOkay = false;
    MountEntry entry;
    entry.major = device[0].toUInt(&majorOkay);
    entry.minor = device[1].toUInt(&minorOkay);
    if (!majorOkay || !minorOkay)
        return std::nullopt;
    entry.root = unescapeMountField(fields[3]);
    entry.mountPoint = unescapeMountField(fields[4]);
    entry.fsType = unescapeMountField(fields[separator + 1]);
    entry.source = unescapeMountField(fields[separator + 2]);
    if (separator + 3 < fields.size())
        entry.superOptions = unescapeMountField(fields[separator + 3]);
    return entry;
}

bool isPrefixFolder(const QString& folder, const QString& path)
{
    if (folder == "/")
        return path.startsWith('/');
    return path == folder || path.startsWith(folder + '/');
}

std::optional<QString> canonicalUuidText(const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull())
        return std::nullopt;
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString nameBasedUuid(const QString& name)
{
    return QUuid::createUuidV5(volumeNamespace, name).toString(QUuid::WithoutBraces).toUpper();
}

QString superOption(const QString& options, const QString& key)
{
    for (const QString& option : options.split(',')) {
        if (option.startsWith(key + '='))
            return option.mid(key.size() + 1);
    }
    return {};
}

// The name udev gives the file system on the block device `device`, if it lists one.
std::optional<QString> udevIdentifier(dev_t device, const QString& byUuidFolder)
{
    const QDir folder(byUuidFolder);
    const QStringList names = folder.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        struct stat target {};
        if (::stat(QFile::encodeName(folder.filePath(name)).constData(), &target) == 0 &&
            S_ISBLK(target.st_mode) && target.st_rdev == device)
            return name;
    }
    return std::nullopt;
}

// The block device a mount sits on: its source when that is a device node, else its own numbers.
dev_t blockDevice(const MountEntry& mount)
{
    if (mount.source.startsWith('/')) {
        struct stat source {};
        if (::stat(QFile::encodeName(mount.source).constData(), &source) == 0 &&
            S_ISBLK(source.st_mode))
            return source.st_rdev;
    }
    return makedev(mount.major, mount.minor);
}

} // namespace

QList<MountEntry> parseMountInfo(const QByteArray& text)
{
    QList<MountEntry> mounts;
    for (const QByteArray& line : text.split('\n')) {
        if (auto entry = parseLine(line.trimmed()))
            mounts.append(*entry);
    }
    return mounts;
}

std::optional<MountEntry> mountHolding(const QList<MountEntry>& mounts, quint32 major,
                                       quint32 minor, const QString& path)
{
    std::optional<MountEntry> sameDevice, anyDevice;
    for (const MountEntry& mount : mounts) {
        if (!isPrefixFolder(mount.mountPoint, path))
            continue;
        // Later lines are mounted over earlier ones at the same point, so they win ties.
        if (!anyDevice || mount.mountPoint.size() >= anyDevice->mountPoint.size())
            anyDevice = mount;
        if (mount.major == major && mount.minor == minor &&
            (!sameDevice || mount.mountPoint.size() >= sameDevice->mountPoint.size()))
            sameDevice = mount;
    }
    return sameDevice ? sameDevice : anyDevice;
}

QString volumeUUID(const MountEntry& mount, const QString& byUuidFolder)
{
    std::optional<QString> fileSystemUuid;
    if (auto name = udevIdentifier(blockDevice(mount), byUuidFolder)) {
        fileSystemUuid = canonicalUuidText(*name);
        if (!fileSystemUuid)
            fileSystemUuid = nameBasedUuid(mount.fsType + "\n" + *name);
    }
    if (fileSystemUuid) {
        // Each btrfs subvolume numbers its inodes from the start, so it counts as a volume.
        const QString subvolume = superOption(mount.superOptions, "subvolid");
        if (mount.fsType == "btrfs" && !subvolume.isEmpty() && subvolume != "5")
            return nameBasedUuid(*fileSystemUuid + "\nsubvolume " + subvolume);
        return *fileSystemUuid;
    }
    QString key = mount.fsType + "\n" + mount.source + "\n" + mount.mountPoint + "\n" + mount.root;
    if (mount.fsType == "overlay")
        key += "\n" + superOption(mount.superOptions, "upperdir");
    return nameBasedUuid(key);
}

bool hasStableInodes(const QString& fsType)
{
    static const QSet<QString> stable = {
        "ext2",     "ext3",   "ext4",  "xfs",   "btrfs",   "f2fs", "zfs",  "jfs",  "reiserfs",
        "bcachefs", "nilfs2", "tmpfs", "ramfs", "overlay", "nfs",  "nfs4", "ceph", "ecryptfs"};
    return stable.contains(fsType);
}

QList<MountEntry> currentMounts()
{
    QFile file("/proc/self/mountinfo");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMountInfo(file.readAll());
}

} // namespace pinwell::platform
