#pragma once

#include <QString>

namespace pinwell {

// An application the user could name as a place: its display name and application id.
struct LeaveItThereApp {
    QString name;
    QString applicationId;
    bool operator==(const LeaveItThereApp&) const = default;
};

} // namespace pinwell
