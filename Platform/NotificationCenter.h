#pragma once

#include "Platform/Result.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>
#include <vector>

namespace pinwell::platform {

// What a notification shows and carries.
struct NotificationContent {
    QString title;
    QString subtitle; // empty when there is none
    QString body;
    QJsonObject userInfo;
    bool operator==(const NotificationContent&) const = default;
};

// Fires once, this many seconds after the request was added.
struct TimeIntervalTrigger {
    double seconds = 0;
    bool operator==(const TimeIntervalTrigger&) const = default;
};

// Fires once, at this wall time in `timeZone`. Without `second` it fires at the start of the
// minute.
struct CalendarTrigger {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    std::optional<int> second;
    QTimeZone timeZone = QTimeZone::utc();
    bool operator==(const CalendarTrigger&) const = default;
};

using NotificationTrigger = std::variant<TimeIntervalTrigger, CalendarTrigger>;

struct NotificationRequest {
    QString identifier;
    NotificationContent content;
    NotificationTrigger trigger;
    bool operator==(const NotificationRequest&) const = default;
};

// A request that has been shown.
struct DeliveredNotification {
    NotificationRequest request;
    QDateTime date; // when it was shown
    bool operator==(const DeliveredNotification&) const = default;
};

enum class NotificationError { emptyIdentifier, invalidTrigger };
QString message(NotificationError error);

// The program's notifications: requests waiting for their time, and those already shown.
//
// Adding a request whose identifier is already pending replaces it. Lists come in the order the
// requests were added.
class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;

    // Whether notifications can be shown now.
    virtual QCoro::Task<bool> isAuthorized() = 0;
    virtual QCoro::Task<std::vector<NotificationRequest>> pendingRequests() = 0;
    virtual QCoro::Task<std::vector<DeliveredNotification>> deliveredNotifications() = 0;
    // Identifiers that name nothing are ignored.
    virtual void removePendingRequests(const QStringList& identifiers) = 0;
    virtual void removeDeliveredNotifications(const QStringList& identifiers) = 0;
    virtual QCoro::Task<Status<NotificationError>> add(NotificationRequest request) = 0;
};

// When `trigger` fires for a request added at `addedAt`; none when it names no real time.
std::optional<QDateTime> fireDate(const NotificationTrigger& trigger, const QDateTime& addedAt);

} // namespace pinwell::platform
