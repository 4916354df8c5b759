#pragma once

#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/storage/FileError.h"
#include "Platform/Result.h"

#include <QString>
#include <QUuid>
#include <variant>

namespace pinwell {

// The cue repository's own refusals.
struct RepositoryError {
    enum class Kind {
        unsupportedSchema,         // the file's schema version is not one this program reads
        continuationNotFound,      // no cue with the identity asked for
        continuationAlreadyExists, // a different cue already has the new cue's identity
        invalidAttachmentGroup,    // a file cue's attachments break the rules
        invalidDate, // a date outside the years 1 to 9999, which the cue file cannot hold
    };

    Kind kind = Kind::invalidAttachmentGroup;
    qint64 schemaVersion = 0; // for unsupportedSchema
    QUuid id;                 // for continuationNotFound and continuationAlreadyExists

    static RepositoryError unsupportedSchema(qint64 version)
    {
        return {Kind::unsupportedSchema, version, {}};
    }
    static RepositoryError continuationNotFound(const QUuid& id)
    {
        return {Kind::continuationNotFound, 0, id};
    }
    static RepositoryError continuationAlreadyExists(const QUuid& id)
    {
        return {Kind::continuationAlreadyExists, 0, id};
    }
    static RepositoryError invalidAttachmentGroup() { return {}; }
    static RepositoryError invalidDate() { return {Kind::invalidDate, 0, {}}; }

    // The English sentence shown to the user.
    QString message() const;
    bool operator==(const RepositoryError&) const = default;
};

// Any failure of a storage operation: the repository's own refusal, a file failure or a
// decoding failure of a stored file, passed on as it came.
struct StorageError {
    std::variant<RepositoryError, FileError, DecodeError> value;
    // The stored file that could not be decoded (with a DecodeError).
    QString filePath;

    StorageError(RepositoryError e) : value(std::move(e)) {}
    StorageError(FileError e) : value(std::move(e)) {}
    StorageError(DecodeError e, QString path = {}) : value(std::move(e)), filePath(std::move(path))
    {
    }

    template <typename T> const T* as() const { return std::get_if<T>(&value); }
    // The English sentence for the person. A file that could not be decoded is named, with the
    // assurance that it was left as it is.
    QString message() const;
    // The technical account of a decoding failure, for a details line; empty for the others.
    QString details() const;
    bool operator==(const StorageError&) const = default;
};

template <typename T> using StorageResult = platform::Result<T, StorageError>;
using StorageStatus = platform::Status<StorageError>;

} // namespace pinwell
