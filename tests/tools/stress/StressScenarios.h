#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The inputs of the stress runs: damaged cue files and hostile URL commands.
namespace pinwell::stress {

// One way a cue file can be found damaged at start. `bytes` is the file's content; a `link`
// (a symbolic link in its place) or a `folder` stands where the file should be instead.
struct DamagedFile {
    QString name;
    QByteArray bytes;
    bool link = false;
    bool folder = false;
};

// Damaged forms of the cue file `good` (a readable file with a few cues).
QList<DamagedFile> damagedCueFiles(const QByteArray& good);

// URL commands written to break the program: bad escapes, control and direction characters,
// limits and just past them, odd numbers, hosts, identifiers and sizes.
QStringList hostileCommands();

} // namespace pinwell::stress
