#pragma once

#include "Pinwell/model/JsonCoding.h"

#include <QString>
#include <optional>

namespace pinwell {

struct PinwellContext;

// The Framer project open in the Framer application: its canonical address and its title
// without the application's suffix.
struct FramerProjectContext {
    QString normalizedURL;
    QString displayName;

    bool operator==(const FramerProjectContext& other) const;

    // The Framer application id, compared exactly.
    static const QString applicationId;
    // The Framer web application's host.
    static const QString host;

    // A project from the address and window title of a Framer window, or nothing when the address
    // is not "https://framer.com/projects/<name>--<id>" (query and fragment allowed) or the title
    // gives no usable name.
    static std::optional<FramerProjectContext> validated(const QString& address,
                                                         const QString& title);
};

QJsonObject toJson(const FramerProjectContext& project, const JsonOptions& options = {});
void writeJson(const FramerProjectContext&, JsonTextWriter&);
template <>
Decoded<FramerProjectContext> fromJson<FramerProjectContext>(const JsonInput&, const JsonOptions&);

// The place's stored project, validated again; only in the Framer application (application id
// compared case-sensitively).
std::optional<FramerProjectContext> validFramerProject(const PinwellContext& place);

} // namespace pinwell
