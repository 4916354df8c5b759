#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace pinwell::platform {

// One line of /proc/self/mountinfo.
struct MountEntry {
    quint32 major = 0;
    quint32 minor = 0;
    QString root;       // the folder of the file system that is mounted here
    QString mountPoint; // where it is mounted
    QString fsType;
    QString source;
    QString superOptions;

    bool operator==(const MountEntry&) const = default;
};

// Reads the mountinfo format (fields separated by blanks, "\040"-style octal escapes in paths).
// Malformed lines are skipped.
QList<MountEntry> parseMountInfo(const QByteArray& text);

// The mount that holds `path`: among the mounts whose mount point is a prefix of the path, the
// longest one whose device is `device`, else the longest one of any device.
std::optional<MountEntry> mountHolding(const QList<MountEntry>& mounts, quint32 major,
                                       quint32 minor, const QString& path);

// The volume UUID of a mount, in canonical upper-case text. A file system with a UUID of its own
// (found in `byUuidFolder` through the device the mount is on) gives that UUID; an identifier
// that is not a UUID (a FAT serial number) gives a name-based UUID made from it. A file system
// without one (tmpfs, overlay, a device that udev does not list) gives a name-based UUID made
// from its type, source, mount point and root, which stays the same across restarts while the
// mount is set up the same way.
QString volumeUUID(const MountEntry& mount, const QString& byUuidFolder = "/dev/disk/by-uuid");

// True for file systems whose inode numbers stay with a file for its whole life, so that an inode
// number can stand for the file. FAT, exFAT, NTFS through FUSE and network shares that make their
// inode numbers up are not among them.
bool hasStableInodes(const QString& fsType);

// The mounts of this process, read now.
QList<MountEntry> currentMounts();

} // namespace pinwell::platform
