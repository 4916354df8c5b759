#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <utility>

class QDBusMessage;

namespace pinwell::test {

// A desktop portal's FileChooser of a given version on a session bus (the harness's, or a private
// desktop's at `busAddress`), on a connection of its own: it records each OpenFile and SaveFile
// and answers it
// on the request's path as a portal does, or leaves the bus with the chooser still open. Answers
// are sent from the event loop of the process that holds it.
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)
public:
    explicit StandInPortal(uint version, const QString& busAddress = {});
    ~StandInPortal() override;

    // Takes the portal's name and object on the bus; false when it could not.
    bool arrive();
    void leave();
    uint version() const { return m_version; }

    // What each OpenFile answers: the Response code (0 chosen, 1 cancelled) and the chosen URIs;
    // none: the portal leaves the bus instead.
    std::optional<std::pair<uint, QStringList>> answer{{0u, {}}};
    struct Asked {
        QString method; // OpenFile or SaveFile
        QString parentWindow;
        QString title;
        QVariantMap options;
    };
    QList<Asked> asked;

public slots:
    QDBusObjectPath OpenFile(const QString& parentWindow, const QString& title,
                             const QVariantMap& options, const QDBusMessage& message);
    QDBusObjectPath SaveFile(const QString& parentWindow, const QString& title,
                             const QVariantMap& options, const QDBusMessage& message);

private:
    QDBusObjectPath ask(Asked asked, const QDBusMessage& message);

    uint m_version;
    QString m_connectionName;
    QDBusConnection m_bus;
};

} // namespace pinwell::test
