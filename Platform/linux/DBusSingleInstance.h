#pragma once

#include "Platform/SingleInstance.h"

#include <QDBusConnection>
#include <chrono>
#include <memory>

namespace pinwell::platform {

// The single instance over the session bus: the primary owns the well-known name
// "org.pinwell.Pinwell" and serves `OpenURLs(as)` on "/org/pinwell/Pinwell"; a later process
// calls it with its URLs and ends.
class DBusSingleInstance final : public SingleInstance {
public:
    static constexpr auto serviceName = "org.pinwell.Pinwell";
    static constexpr auto objectPath = "/org/pinwell/Pinwell";
    static constexpr auto interfaceName = "org.pinwell.Pinwell.Instance";
    static constexpr auto methodName = "OpenURLs";

    explicit DBusSingleInstance(QDBusConnection connection = QDBusConnection::sessionBus(),
                                std::chrono::milliseconds timeout = std::chrono::seconds(1));
    ~DBusSingleInstance() override;

    InstanceClaim claim(const QList<QUrl>& urls) override;

    class Receiver;

private:
    enum class HandOver { delivered, noInstance, failed };

    bool becomePrimary();
    HandOver handOver(const QList<QUrl>& urls);
    HandOver send(const QStringList& texts);

    QDBusConnection m_connection;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<Receiver> m_receiver;
};

} // namespace pinwell::platform
