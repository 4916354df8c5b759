#pragma once

#include "Pinwell/model/DocumentContext.h"
#include "Pinwell/model/FileManagerFolderContext.h"
#include "Pinwell/model/FileManagerSelectedItemContext.h"
#include "Pinwell/model/FileManagerSelectionState.h"
#include "Pinwell/model/FramerProjectContext.h"
#include "Pinwell/model/JsonCoding.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pinwell {

// One place: the application in front, optionally with its window, browser page, document,
// file manager folder or selected item, or Framer project. A place with every optional field absent
// is valid: nothing about it could be read.
struct PinwellContext {
    std::optional<QString> applicationId;
    std::optional<QString> applicationName;
    std::optional<QString> windowTitle;
    std::optional<QString> urlString;
    std::optional<QString> documentPath;
    std::optional<QString> displayIdentifier;
    QDateTime createdAt;
    std::optional<QDateTime> lastSeenAt;
    std::optional<FileManagerFolderContext> fileManagerFolder;
    std::optional<FileManagerSelectedItemContext> fileManagerSelectedItem;
    std::optional<FileManagerSelectionState> fileManagerSelectionState;
    std::optional<DocumentContext> documentContext;
    std::optional<FramerProjectContext> framerProject;

    bool operator==(const PinwellContext& other) const;

    // One line naming the place, for the dashboard, the inspector, the composer's breadcrumb and
    // the integration snapshot. Not translated.
    QString placeTitle() const;
};

QJsonObject toJson(const PinwellContext& place, const JsonOptions& options = {});
void writeJson(const PinwellContext&, JsonTextWriter&);
template <> Decoded<PinwellContext> fromJson<PinwellContext>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
