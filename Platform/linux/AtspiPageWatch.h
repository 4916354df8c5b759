#pragma once

#include "Platform/Accessibility.h"

#include <QDBusConnection>
#include <QObject>
#include <functional>

namespace pinwell::platform {

// Follows one page on the accessibility bus: its name, attribute and state changes (it is no
// longer shown: another tab) and its end of loading, the end of loading of any page of its
// application, and the keyboard focus moving anywhere in the application (into the address field,
// say). The bus delivers only these signals to the program.
class AtspiPageWatch final : public QObject, public AccessibleWatch {
    Q_OBJECT
public:
    AtspiPageWatch(QDBusConnection bus, AccessibleElement webArea, std::function<void()> onChange);
    ~AtspiPageWatch() override;

private slots:
    void changed();

private:
    struct Signal {
        QString path; // empty: any object of the application
        QString interface;
        QString name;
        QStringList arguments; // the first arguments the signal must carry
    };
    QList<Signal> followedSignals() const;

    QDBusConnection m_bus;
    AccessibleElement m_webArea;
    std::function<void()> m_onChange;
};

} // namespace pinwell::platform
