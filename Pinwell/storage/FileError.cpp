#include "FileError.h"

namespace pinwell {

namespace {

QString english(FileError::Code code)
{
    switch (code) {
    case FileError::Code::noSuchFile:
        return "The file couldn’t be opened because there is no such file.";
    case FileError::Code::readCorruptFile:
        return "The file couldn’t be opened because it isn’t in the correct format.";
    case FileError::Code::readNoPermission:
        return "The file couldn’t be opened because you don’t have permission to view it.";
    case FileError::Code::readSymbolicLink:
        return "The file couldn’t be opened because it is a symbolic link. Replace the link with "
               "the file itself.";
    case FileError::Code::readFailed:
        return "The file couldn’t be opened.";
    case FileError::Code::writeOutOfSpace:
        return "The file couldn’t be saved because there isn’t enough space.";
    case FileError::Code::writeInvalidFileName:
        return "The file couldn’t be saved because the file name is invalid.";
    case FileError::Code::writeFailed:
        return "The file couldn’t be saved.";
    case FileError::Code::writeDiskFull:
        return "The file couldn’t be saved because the disk is full. Free up some space on it.";
    case FileError::Code::writeReadOnlyFolder:
        return "The file couldn’t be saved because its folder is read-only. Make the folder "
               "writable.";
    }
    return "The file couldn’t be opened.";
}

} // namespace

QString FileError::message() const
{
    return english(code);
}

} // namespace pinwell
