#pragma once

#include <QString>

namespace pinwell {

// A failure of the file services, carrying the sentence shown to the user.
struct FileError {
    enum class Code {
        noSuchFile,           // nothing at the path
        readCorruptFile,      // the file is not in the expected form or is over its limit
        readNoPermission,     // refused: a symbolic link on the way to it, or no access
        readSymbolicLink,     // refused: the file is a symbolic link
        readFailed,           // the system could not read it
        writeOutOfSpace,      // over the size limit or the budget
        writeInvalidFileName, // what was to be written is not acceptable
        writeFailed,          // the system could not write, move or delete it
        writeDiskFull,        // the disk (or the person's quota) is full
        writeReadOnlyFolder,  // the folder may not be written to
    };

    Code code = Code::readFailed;
    QString path;

    static FileError of(Code code, QString path = {}) { return FileError{code, std::move(path)}; }
    // The English sentence shown to the user.
    QString message() const;
    bool operator==(const FileError&) const = default;
};

} // namespace pinwell
