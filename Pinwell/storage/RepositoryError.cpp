#include "RepositoryError.h"

namespace pinwell {

QString RepositoryError::message() const
{
    switch (kind) {
    case Kind::unsupportedSchema:
        return QString("Pinwell data uses unsupported schema version %1.").arg(schemaVersion);
    case Kind::continuationNotFound:
        return "This cue is no longer available. It may have been deleted.";
    case Kind::continuationAlreadyExists:
        return "A different cue already uses this identifier. Your changes were not saved.";
    case Kind::invalidAttachmentGroup:
        break;
    }
    return "This attachment group could not be read safely. Your saved data has not been "
           "changed.";
}

QString StorageError::message() const
{
    return std::visit([](const auto& error) { return error.message(); }, value);
}

} // namespace pinwell
