#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

namespace pinwell::platform {
class SingleInstance;
}

namespace pinwell {

// What the delegate asks of the coordinator it creates.
class Coordinating {
public:
    virtual ~Coordinating() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void handleURL(const QUrl& url) = 0;
    // A later start of the program without URLs.
    virtual void bringForward() = 0;
};

// Receives the program's life-cycle messages: creates and starts the one coordinator once the
// event loop runs, routes URL commands to it (holding back those that arrive earlier) and
// performs the short shut-down when the program ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    using CoordinatorFactory = std::function<std::unique_ptr<Coordinating>()>;

    explicit AppDelegate(CoordinatorFactory makeCoordinator);
    ~AppDelegate() override;

    // Creates and starts the coordinator, then performs the URLs that came before, in their
    // order. Once.
    void start();
    void openURLs(const QList<QUrl>& urls);
    // A plain later start; before the coordinator exists it is remembered and served after the
    // URLs.
    void bringForward();
    // The program is about to end: the coordinator's short shut-down.
    void stop();
    bool shouldTerminateAfterLastWindowClosed() const { return false; }

    Coordinating* coordinator() const { return m_coordinator.get(); }
    const QList<QUrl>& pendingLinks() const { return m_pendingLinks; }

private:
    CoordinatorFactory m_makeCoordinator;
    std::unique_ptr<Coordinating> m_coordinator;
    QList<QUrl> m_pendingLinks;
    bool m_pendingBringForward = false;
};

// Claims the program's single instance with the URLs this process was started with. False when
// a running instance took them and this process is to end; otherwise those URLs, and then the
// ones later processes hand over, go to the delegate in arrival order, and later plain starts
// bring the program forward.
bool claimSingleInstance(platform::SingleInstance& instance, AppDelegate& delegate,
                         const QList<QUrl>& launchURLs);

} // namespace pinwell
