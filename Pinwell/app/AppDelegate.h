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

class AppCoordinator;

// Receives the application's life-cycle messages: creates and starts the one coordinator when
// launching finishes, routes URL commands to it (holding back those that arrive earlier) and
// performs the short shut-down at termination.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    using CoordinatorFactory = std::function<std::unique_ptr<AppCoordinator>()>;

    explicit AppDelegate(CoordinatorFactory makeCoordinator = {});
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void openURLs(const QList<QUrl>& urls);
    void applicationWillTerminate();
    bool shouldTerminateAfterLastWindowClosed() const { return false; }

    AppCoordinator* coordinator() const { return m_coordinator.get(); }
    const QList<QUrl>& pendingLinks() const { return m_pendingLinks; }

private:
    CoordinatorFactory m_makeCoordinator;
    std::unique_ptr<AppCoordinator> m_coordinator;
    QList<QUrl> m_pendingLinks;
};

// The URLs among the process arguments: the desktop entry hands "pinwell:" links to the program
// this way. Everything else on the command line is ignored.
QList<QUrl> urlsFromArguments(const QStringList& arguments);

// Claims the program's single instance with the URLs this process was started with. False when
// a running instance took them and this process is to end; otherwise those URLs, and then the
// ones later processes hand over, go to the delegate in arrival order.
bool claimSingleInstance(platform::SingleInstance& instance, AppDelegate& delegate,
                         const QList<QUrl>& launchURLs);

} // namespace pinwell
