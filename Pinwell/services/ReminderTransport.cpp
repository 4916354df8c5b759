#include "Pinwell/services/ReminderTransport.h"

namespace pinwell {

ReminderRequestSnapshot ReminderRequestSnapshot::of(const platform::NotificationRequest& request,
                                                    std::optional<QDateTime> deliveredAt)
{
    ReminderRequestSnapshot snapshot;
    snapshot.identifier = request.identifier;
    const QJsonObject& info = request.content.userInfo;
    if (const QJsonValue cueID = info.value(QStringLiteral("cueID")); cueID.isString())
        snapshot.cueID = cueID.toString();
    if (const QJsonValue date = info.value(QStringLiteral("reminderDate")); date.isDouble())
        snapshot.reminderDate = date.toDouble();
    snapshot.deliveredAt = std::move(deliveredAt);
    snapshot.subtitle = request.content.subtitle;
    snapshot.body = request.content.body;
    return snapshot;
}

} // namespace pinwell
