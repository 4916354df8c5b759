#pragma once

#include "Platform/Accessibility.h"

#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <memory>

namespace pinwell::platform {

// Follows chosen accessibility events of one application on the accessibility bus: `onChange`
// runs for each of them. The bus delivers only these signals to the program. `registration`
// is kept as long as the watch: what makes the application send the events.
class AtspiSignalWatch final : public QObject, public AccessibleWatch {
    Q_OBJECT
public:
    struct Signal {
        QString path; // empty: any object of the application
        QString interface;
        QString name;
        QStringList arguments; // the first arguments the signal must carry
    };

    // A page: its name, attribute and state changes (it is no longer shown: another tab) and
    // its end of loading, the end of loading of any page of its application, and the keyboard
    // focus moving anywhere in the application (into the address field, say).
    static QList<Signal> pageSignals(const QString& webAreaPath);
    // An entry: its text changed.
    static QList<Signal> textSignals(const QString& entryPath);
    // An item view: its selection changed.
    static QList<Signal> selectionSignals(const QString& viewPath);
    // An item view: it was shown or hidden, or the keyboard focus moved anywhere in the
    // application.
    static QList<Signal> viewSignals(const QString& viewPath);

    AtspiSignalWatch(QDBusConnection bus, QString service, QList<Signal> followed,
                     std::function<void()> onChange, std::shared_ptr<void> registration = {});
    ~AtspiSignalWatch() override;

private slots:
    void changed();

private:
    QDBusConnection m_bus;
    QString m_service;
    QList<Signal> m_followed;
    std::function<void()> m_onChange;
    std::shared_ptr<void> m_registration;
};

} // namespace pinwell::platform
