#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QList>
#include <QObject>
#include <QUrl>
#include <optional>

class QDBusMessage;

namespace pinwell::platform {

// One request to the XDG desktop portal (org.freedesktop.portal.Request at `path`) and its one
// answer: the Response signal, or the portal leaving the bus, which ends it unanswered.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    static constexpr const char* portalService = "org.freedesktop.portal.Desktop";

    PortalRequest(QDBusConnection bus, QString path);
    ~PortalRequest() override;

    // The path the portal gave the request, where an older portal chose its own.
    void follow(const QString& path);
    const QString& path() const { return m_path; }

    // The answer once it came: the items chosen, an empty list when the person cancelled, none
    // when the request failed.
    const std::optional<std::optional<QList<QUrl>>>& answer() const { return m_answer; }

signals:
    void answered(std::optional<QList<QUrl>> chosen);

private slots:
    void response(const QDBusMessage& message);

private:
    void listen();
    void stopListening();
    void finish(std::optional<QList<QUrl>> chosen);

    QDBusConnection m_bus;
    QString m_path;
    QDBusServiceWatcher m_watcher;
    std::optional<std::optional<QList<QUrl>>> m_answer;
};

} // namespace pinwell::platform
