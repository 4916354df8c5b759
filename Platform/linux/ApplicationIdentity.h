#pragma once

#include "Platform/KnownApplications.h"
#include "Platform/linux/DesktopEntries.h"

#include <QString>
#include <optional>

namespace pinwell::platform {

// What a window says about the application it belongs to.
struct WindowIdentity {
    QString instance;         // WM_CLASS, first part
    QString windowClass;      // WM_CLASS, second part
    QString gtkApplicationId; // _GTK_APPLICATION_ID

    bool operator==(const WindowIdentity&) const = default;
};

struct ApplicationIdentity {
    std::optional<QString> applicationId;
    std::optional<QString> name;
    std::optional<QString> desktopFileId;

    bool operator==(const ApplicationIdentity&) const = default;
};

// The application of a window: its desktop entry, its identifier (the known identifier when one
// of its names has one; otherwise the desktop-file id, the GTK application id or the window
// class) and its name (the desktop entry's, otherwise the window class).
ApplicationIdentity identifyApplication(const WindowIdentity& window,
                                        const DesktopEntryIndex& entries);

} // namespace pinwell::platform
