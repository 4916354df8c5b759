#pragma once

#include "Platform/AccessibilitySwitch.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QVariantMap>
#include <chrono>

namespace pinwell::platform {

// The AT-SPI switch: org.a11y.Status.IsEnabled of the accessibility bus launcher (org.a11y.Bus
// on the session bus), which desktops keep in the toolkit-accessibility setting of
// org.gnome.desktop.interface. Changes arrive as the launcher's PropertiesChanged signal; a
// launcher that starts or stops later is noticed too. Calls time out after 250 ms.
class AtspiAccessibilitySwitch final : public AccessibilitySwitch {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds callTimeout{250};

    explicit AtspiAccessibilitySwitch(QDBusConnection sessionBus = QDBusConnection::sessionBus(),
                                      QObject* parent = nullptr);

    bool isOn() const override { return m_isOn; }
    QCoro::Task<bool> read() override;
    QCoro::Task<bool> turnOn() override;

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);

private:
    void publish(bool on);

    QDBusConnection m_session;
    QDBusServiceWatcher m_launcherWatch;
    bool m_isOn = false;
    // Counts the reports of changes, so that a read that was overtaken by one does not publish
    // its older answer.
    quint64 m_reports = 0;
};

} // namespace pinwell::platform
