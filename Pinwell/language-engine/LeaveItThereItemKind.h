#pragma once

#include <QString>

namespace pinwell {

// The kind of item a leave-it-there phrase names explicitly or by its file name.
enum class LeaveItThereItemKind { folder, file };

inline QString rawValue(LeaveItThereItemKind kind)
{
    return kind == LeaveItThereItemKind::folder ? QStringLiteral("folder") : QStringLiteral("file");
}

} // namespace pinwell
