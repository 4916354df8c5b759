#pragma once

#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <chrono>
#include <functional>
#include <optional>

// The session's accessibility services, as a desktop session starts them: the accessibility
// bus launcher (started here when the session bus does not have it yet), with the session's
// accessibility switch set as a test needs it.
class AccessibilityServices {
public:
    AccessibilityServices()
    {
        auto* bus = QDBusConnection::sessionBus().interface();
        if (!bus->isServiceRegistered(QStringLiteral("org.a11y.Bus"))) {
            m_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                             {QStringLiteral("--launch-immediately")});
            m_launcher.waitForStarted();
        }
        m_ready = pinwell::test::spinUntil(
            [bus] { return bus->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); },
            std::chrono::seconds(20));
    }
    ~AccessibilityServices()
    {
        if (m_launcher.state() != QProcess::NotRunning) {
            m_launcher.terminate();
            m_launcher.waitForFinished(5000);
        }
    }
    bool isReady() const { return m_ready; }

    static void setEnabled(bool enabled)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        message << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
                << QVariant::fromValue(QDBusVariant(enabled));
        QDBusConnection::sessionBus().call(message);
    }

private:
    QProcess m_launcher;
    bool m_ready = false;
};

// Repeats an asynchronous read until it gives something or the deadline passes; between two
// attempts the event loop runs for a moment, so the application being read can get on.
template <typename T>
std::optional<T> eventually(const std::function<QCoro::Task<std::optional<T>>()>& read,
                            std::chrono::milliseconds deadline = std::chrono::seconds(30))
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < deadline.count()) {
        if (std::optional<T> value = pinwell::test::await(read()))
            return value;
        pinwell::test::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    }
    return std::nullopt;
}
