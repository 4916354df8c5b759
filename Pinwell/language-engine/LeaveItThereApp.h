#pragma once

#include <QString>

namespace pinwell {

// An application the user could name as a place: its display name and bundle identifier.
struct LeaveItThereApp {
    QString name;
    QString bundleIdentifier;
    bool operator==(const LeaveItThereApp&) const = default;
};

} // namespace pinwell
