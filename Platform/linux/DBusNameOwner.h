#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusMessage;

namespace pinwell::platform {

// Follows which connection owns a well-known bus name, so that signals can be accepted only
// from the service that owns it. The first owner is asked for without blocking (the answer may
// take up to 250 ms); later owners are followed as the bus announces them. Without a bus there
// is never an owner.
class DBusNameOwner final : public QObject {
    Q_OBJECT
public:
    DBusNameOwner(QDBusConnection bus, QString name, QObject* parent = nullptr);

    QString owner() const { return m_owner; }
    // True when the message was sent by the name's current owner.
    bool sent(const QDBusMessage& message) const;

signals:
    // The name has a new owner (empty when it has none).
    void ownerChanged(const QString& owner);

private:
    void setOwner(const QString& owner);

    QString m_name;
    QString m_owner;
    bool m_ownerAnnounced = false;
};

} // namespace pinwell::platform
