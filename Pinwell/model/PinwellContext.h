#pragma once

#include "Pinwell/model/DocumentContext.h"
#include "Pinwell/model/FinderFolderContext.h"
#include "Pinwell/model/FinderSelectedItemContext.h"
#include "Pinwell/model/FinderSelectionState.h"
#include "Pinwell/model/FramerProjectContext.h"
#include "Pinwell/model/JsonCoding.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pinwell {

// One place: the application in front, optionally with its window, browser page, document,
// Finder folder or selected item, or Framer project. A place with every optional field absent is
// valid: nothing about it could be read.
struct PinwellContext {
    std::optional<QString> applicationBundleIdentifier;
    std::optional<QString> applicationName;
    std::optional<QString> windowTitle;
    std::optional<QString> urlString;
    std::optional<QString> documentPath;
    std::optional<QString> displayIdentifier;
    QDateTime createdAt;
    std::optional<QDateTime> lastSeenAt;
    std::optional<FinderFolderContext> finderFolder;
    std::optional<FinderSelectedItemContext> finderSelectedItem;
    std::optional<FinderSelectionState> finderSelectionState;
    std::optional<DocumentContext> documentContext;
    std::optional<FramerProjectContext> framerProject;

    bool operator==(const PinwellContext& other) const;

    // One line naming the place, for the dashboard, the inspector, the composer's breadcrumb and
    // the integration snapshot. Not translated.
    QString placeTitle() const;
};

QJsonObject toJson(const PinwellContext& place, const JsonOptions& options = {});
template <> Decoded<PinwellContext> fromJson<PinwellContext>(const QJsonValue&, const JsonOptions&);

} // namespace pinwell
