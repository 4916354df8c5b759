#include "Platform/linux/NotificationStore.h"
#include "Platform/JsonDocumentText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace pinwell::platform {

namespace {

constexpr int storeVersion = 1;

QJsonValue dateToJson(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch());
}

// The dates a stored date can hold, the years 1 to 9999, in milliseconds since 1970.
constexpr double earliestMSecs = -62135596800000.0;
constexpr double latestMSecs = 253402300799999.0;

std::optional<QDateTime> dateFromJson(const QJsonValue& value)
{
    const double msecs = value.toDouble(std::nan(""));
    // Checked before the conversion: a double beyond qint64 does not convert.
    if (!value.isDouble() || !(msecs >= earliestMSecs && msecs <= latestMSecs))
        return std::nullopt;
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(msecs), Qt::UTC);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QJsonObject triggerToJson(const NotificationTrigger& trigger)
{
    if (const auto* interval = std::get_if<TimeIntervalTrigger>(&trigger))
        return {{"seconds", interval->seconds}};
    const auto& c = std::get<CalendarTrigger>(trigger);
    QJsonObject calendar{{"year", c.year},     {"month", c.month},
                         {"day", c.day},       {"hour", c.hour},
                         {"minute", c.minute}, {"timeZone", QString::fromUtf8(c.timeZone.id())}};
    if (c.second)
        calendar.insert("second", *c.second);
    return {{"calendar", calendar}};
}

std::optional<NotificationTrigger> triggerFromJson(const QJsonObject& object)
{
    if (object.value("seconds").isDouble())
        return TimeIntervalTrigger{object.value("seconds").toDouble()};
    const QJsonObject c = object.value("calendar").toObject();
    const QTimeZone zone(c.value("timeZone").toString().toUtf8());
    if (c.isEmpty() || !zone.isValid())
        return std::nullopt;
    CalendarTrigger trigger{c.value("year").toInt(),
                            c.value("month").toInt(),
                            c.value("day").toInt(),
                            c.value("hour").toInt(),
                            c.value("minute").toInt(),
                            std::nullopt,
                            zone};
    if (c.contains("second"))
        trigger.second = c.value("second").toInt();
    return trigger;
}

QJsonObject requestToJson(const NotificationRequest& request)
{
    const auto& content = request.content;
    return {{"identifier", request.identifier}, {"title", content.title},
            {"subtitle", content.subtitle},     {"body", content.body},
            {"userInfo", content.userInfo},     {"trigger", triggerToJson(request.trigger)}};
}

std::optional<NotificationRequest> requestFromJson(const QJsonObject& object)
{
    const QString identifier = object.value("identifier").toString();
    const auto trigger = triggerFromJson(object.value("trigger").toObject());
    if (identifier.isEmpty() || !trigger)
        return std::nullopt;
    NotificationContent content{
        object.value("title").toString(), object.value("subtitle").toString(),
        object.value("body").toString(), object.value("userInfo").toObject()};
    return NotificationRequest{identifier, std::move(content), *trigger};
}

} // namespace

QByteArray NotificationStore::encode() const
{
    QJsonArray pendingList;
    for (const auto& entry : pending) {
        QJsonObject object = requestToJson(entry.request);
        object.insert("fireDate", dateToJson(entry.fireDate));
        pendingList.append(object);
    }
    QJsonArray deliveredList;
    for (const auto& entry : delivered) {
        QJsonObject object = requestToJson(entry.notification.request);
        object.insert("date", dateToJson(entry.notification.date));
        if (entry.posted) {
            object.insert("serverID", double(entry.posted->id));
            object.insert("serverInstance", entry.posted->instance);
        }
        deliveredList.append(object);
    }
    const QJsonObject root{
        {"version", storeVersion}, {"pending", pendingList}, {"delivered", deliveredList}};
    return jsonDocumentText(QJsonDocument(root), QJsonDocument::Compact);
}

std::optional<NotificationStore> NotificationStore::decode(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value("version").toInt() != storeVersion)
        return std::nullopt;
    NotificationStore store;
    for (const QJsonValue& value : root.value("pending").toArray()) {
        const QJsonObject object = value.toObject();
        const auto request = requestFromJson(object);
        const auto date = dateFromJson(object.value("fireDate"));
        if (request && date)
            store.pending.push_back({*request, *date});
    }
    for (const QJsonValue& value : root.value("delivered").toArray()) {
        const QJsonObject object = value.toObject();
        const auto request = requestFromJson(object);
        const auto date = dateFromJson(object.value("date"));
        if (!request || !date)
            continue;
        Delivered entry{{*request, *date}, std::nullopt};
        const double id = object.value("serverID").toDouble(-1);
        if (id >= 0 && id <= 0xFFFFFFFFu && object.value("serverInstance").isString())
            entry.posted =
                NotificationServer::Posted{quint32(id), object.value("serverInstance").toString()};
        store.delivered.push_back(std::move(entry));
    }
    return store;
}

} // namespace pinwell::platform
