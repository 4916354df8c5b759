#include "RepositoryError.h"

#include "Pinwell/languages/LanguageStore.h"

#include <QFileInfo>

namespace pinwell {

QString RepositoryError::message() const
{
    switch (kind) {
    case Kind::unsupportedSchema:
        return QString("Pinwell data uses unsupported schema version {0}.")
            .replace(QStringLiteral("{0}"), QString::number(schemaVersion));
    case Kind::continuationNotFound:
        return "This cue is no longer available. It may have been deleted.";
    case Kind::continuationAlreadyExists:
        return "A different cue already uses this identifier. Your changes were not saved.";
    case Kind::invalidDate:
        return "This cue has a date that cannot be saved. Your saved data has not been changed.";
    case Kind::invalidAttachmentGroup:
        break;
    }
    return "This attachment group could not be read safely. Your saved data has not been "
           "changed.";
}

QString StorageError::message() const
{
    if (std::holds_alternative<DecodeError>(value))
        return filledTemplate(
            QStringLiteral("Pinwell could not read the file “{0}” and has kept it untouched."),
            {QFileInfo(filePath).fileName()});
    return std::visit([](const auto& error) { return error.message(); }, value);
}

QString StorageError::details() const
{
    if (const auto* decode = as<DecodeError>()) {
        const QString technical = decode->message();
        return filePath.isEmpty() ? technical : filePath + ": " + technical;
    }
    return {};
}

} // namespace pinwell
