#include "Pinwell/context/FileManagerFolderReading.h"

namespace pinwell {

std::optional<FileManagerWindowSnapshot> FileManagerWindowSnapshot::make(const QStringList& reply)
{
    if ((reply.size() != 8 && reply.size() != 3) || reply.at(0) != u"folder")
        return std::nullopt;
    const auto folder = FileManagerFolderContext::validated(reply.at(1), reply.at(2));
    if (!folder)
        return std::nullopt;
    FileManagerWindowSnapshot snapshot;
    snapshot.folder = *folder;
    if (reply.size() == 3)
        return snapshot;
    const auto state = fromRawValue<FileManagerSelectionState>(reply.at(4));
    if (reply.at(3).isEmpty() || !state)
        return std::nullopt;
    snapshot.windowID = reply.at(3);
    snapshot.state = *state;
    snapshot.itemURL = reply.at(5);
    snapshot.itemName = reply.at(6);
    snapshot.itemKind = reply.at(7);
    return snapshot;
}

} // namespace pinwell
