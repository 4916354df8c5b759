#pragma once

#include "Platform/Clock.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationServer.h"
#include "Platform/linux/NotificationStore.h"

#include <QObject>
#include <QSet>
#include <memory>

namespace pinwell::platform {

// The program's notifications on a freedesktop notification server.
//
// The server only shows notifications now, so the center keeps its own list of requests waiting
// for their time and of notifications already shown, in one file. A timer fires each request at
// its time (requests that came due while the program was not running fire at start); removing a
// shown notification takes it off the screen. Notifications count as allowed while the server
// answers. When the server reads body markup, the body text is escaped.
//
// Main thread only.
class FreedesktopNotificationCenter final : public NotificationCenter {
public:
    FreedesktopNotificationCenter(std::shared_ptr<NotificationServer> server, Clock& clock,
                                  QString storePath);
    // Writes the store if a write is still queued.
    ~FreedesktopNotificationCenter() override;

    QCoro::Task<bool> isAuthorized() override;
    QCoro::Task<std::vector<NotificationRequest>> pendingRequests() override;
    QCoro::Task<std::vector<DeliveredNotification>> deliveredNotifications() override;
    void removePendingRequests(const QStringList& identifiers) override;
    void removeDeliveredNotifications(const QStringList& identifiers) override;
    QCoro::Task<Status<NotificationError>> add(NotificationRequest request) override;

    // Writes the store now if a write is queued.
    void flush();

    // "Notifications.json" in the program's data folder.
    static QString defaultStorePath();
    // The longest single wait of the timer; later times are reached in steps of this size. The
    // timer runs on the monotonic clock, which stands still while the computer sleeps and does
    // not follow changes of the wall clock, so the center looks at the wall clock again at least
    // this often.
    static constexpr std::chrono::milliseconds longestTimerStep = std::chrono::minutes(1);

    // What a server shows as the body: the subtitle on its own line above the body, escaped for
    // a server that reads markup.
    static QString serverBody(const NotificationContent& content, bool markup);

private:
    void load();
    void queueSave();
    void save();
    void arm();
    void onTimer();
    QCoro::Task<void> deliverDue();
    std::optional<NotificationStore::Pending> takeDue();
    void recordDelivery(NotificationStore::Pending due, NotificationServer::Posted posted);

    std::shared_ptr<NotificationServer> m_server;
    Clock& m_clock;
    QString m_storePath;
    NotificationStore m_store;
    std::unique_ptr<Timer> m_timer;
    QObject m_context; // receives the queued save
    bool m_saveQueued = false;
    bool m_keepUnreadableFile = false;
    bool m_delivering = false;
    QSet<QString> m_inFlight;        // identifiers being sent to the server now
    QSet<QString> m_removedInFlight; // of those, the ones removed meanwhile
    std::shared_ptr<char> m_lifetime = std::make_shared<char>();
};

} // namespace pinwell::platform
