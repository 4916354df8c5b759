#pragma once

#include "Platform/NotificationCenter.h"
#include "Platform/NotificationServer.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace pinwell::platform {

// The notification center's lasting state: requests waiting for their time and notifications
// already shown, kept in one JSON file.
struct NotificationStore {
    struct Pending {
        NotificationRequest request;
        QDateTime fireDate; // UTC
        bool operator==(const Pending&) const = default;
    };
    struct Delivered {
        DeliveredNotification notification;
        std::optional<NotificationServer::Posted> posted; // absent when the server gave no id
        bool operator==(const Delivered&) const = default;
    };

    std::vector<Pending> pending;
    std::vector<Delivered> delivered;
    bool operator==(const NotificationStore&) const = default;

    QByteArray encode() const;
    // None when the bytes are not a store; entries that cannot be read are left out.
    static std::optional<NotificationStore> decode(const QByteArray& bytes);
};

} // namespace pinwell::platform
