#pragma once

#include <QDateTime>
#include <QString>

namespace pinwell {

// The program's own data folders, resolved once at start. Symbolic links on the way to them (a
// home reached through /home -> /var/home, a data folder moved elsewhere and linked back) are
// resolved here, so that the stores which refuse links inside their folders (the file shelf) are
// handed paths without any and only refuse links that appear later.
struct DataFolders {
    QString applicationSupport; // $XDG_DATA_HOME/Pinwell
    QString configuration;      // $XDG_CONFIG_HOME/Pinwell

    // The folders of this user, from the environment, resolved.
    static DataFolders resolve();
    // The two folders given, resolved (tests and other homes).
    static DataFolders resolve(const QString& applicationSupport, const QString& configuration);

    QString continuationsFile() const;
    QString fileShelfFile() const;
    QString linkPreviewsFolder() const;

    // Removes the temporary files that saves interrupted before `startedAt` left in these
    // folders and the folders inside them. Run at start, before anything here is written.
    int removeStaleTemporaryFiles(const QDateTime& startedAt) const;

    bool operator==(const DataFolders&) const = default;
};

// `path` with every symbolic link resolved, in the part of it that exists; the rest is appended
// as it is.
QString resolvedPath(const QString& path);

} // namespace pinwell
