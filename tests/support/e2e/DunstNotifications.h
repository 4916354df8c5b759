#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <optional>

namespace pinwell::e2e {

struct ShownNotification {
    QString appName;
    QString summary;
    QString body;
    qint64 id = 0;
};

// What the desktop's notification server (dunst) shows and has shown, read through the control
// interface that `dunstctl count` and `dunstctl history` use.
class DunstNotifications {
public:
    explicit DunstNotifications(QDBusConnection sessionBus) : m_bus(std::move(sessionBus)) {}

    // On screen now, waiting to be shown (dunst paused), and closed into the history.
    std::optional<int> displayedCount() const { return count("displayedLength"); }
    std::optional<int> waitingCount() const { return count("waitingLength"); }
    std::optional<int> historyCount() const { return count("historyLength"); }
    // The closed notifications, newest first.
    QList<ShownNotification> history() const;
    // Closes what is on screen, which moves it into the history.
    void closeAll() const;
    // Everything shown so far, newest first (closes what is on screen to read it).
    QList<ShownNotification> shownSoFar() const;

private:
    std::optional<int> count(const char* property) const;

    QDBusConnection m_bus;
};

} // namespace pinwell::e2e
