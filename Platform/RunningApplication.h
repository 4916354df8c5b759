#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <optional>

namespace pinwell::platform {

// One application with windows on the desktop, as the workspace reports it.
struct RunningApplication {
    qint32 processIdentifier = 0; // 0 when the application's windows do not name their process
    // The identifier the rest of the program compares applications by: a reverse-DNS id where
    // the application has one, mapped onto the identifiers the program knows for browsers and
    // the file manager; the program's own identifier for its own windows.
    std::optional<QString> applicationId;
    std::optional<QString> localizedName;
    std::optional<QString> desktopFileId; // the desktop entry the application was found under
    std::optional<QDateTime> launchDate;  // UTC

    bool operator==(const RunningApplication&) const = default;
};

} // namespace pinwell::platform

Q_DECLARE_METATYPE(pinwell::platform::RunningApplication)
