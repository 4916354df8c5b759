#include "Pinwell/context/FileIdentityReader.h"

#include <QUuid>

namespace pinwell {
namespace {

std::optional<quint64> identifier(const QVariant& value)
{
    if (!value.isValid() || !value.canConvert<quint64>())
        return std::nullopt;
    bool converted = false;
    const quint64 number = value.toULongLong(&converted);
    if (!converted || number == 0)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<FileIdentity> readFileIdentity(const platform::FileBookmarks& files,
                                             const QString& path)
{
    const auto values = files.resourceValues(path);
    if (!values)
        return std::nullopt;
    return fileIdentity(*values);
}

std::optional<FileIdentity> fileIdentity(const platform::FileResourceValues& values)
{
    if (values.isSymbolicLink.value_or(false) || values.isAliasFile.value_or(false))
        return std::nullopt;
    const QString volume = values.volumeUUID.toString();
    const QUuid volumeId(volume);
    if (volumeId.isNull())
        return std::nullopt;
    FileIdentity identity;
    identity.volumeUUID = volumeId.toString(QUuid::WithoutBraces).toUpper();
    if (const auto document = identifier(values.documentIdentifier))
        identity.documentIdentifier = document;
    else if (const auto file = identifier(values.fileIdentifier))
        identity.persistentObjectIdentifier = file;
    else
        return std::nullopt;
    return identity;
}

} // namespace pinwell
