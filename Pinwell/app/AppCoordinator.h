#pragma once

#include "Pinwell/storage/DataFolders.h"

#include <QObject>
#include <QUrl>
#include <memory>

class QSystemTrayIcon;
class QMenu;

namespace pinwell {

// Builds, wires, starts and stops the program's long-lived objects. For now it owns the status
// item with its Quit command and records the URL commands it is handed.
class AppCoordinator : public QObject {
    Q_OBJECT
public:
    // `folders`: the program's data folders as resolved at start; the stores live there.
    explicit AppCoordinator(DataFolders folders = DataFolders::resolve());
    ~AppCoordinator() override;

    void start();
    void stop();
    void handleURL(const QUrl& url);

    const QList<QUrl>& handledURLs() const { return m_handledURLs; }
    bool isStarted() const { return m_started; }
    const DataFolders& dataFolders() const { return m_folders; }

private:
    DataFolders m_folders;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    QList<QUrl> m_handledURLs;
    bool m_started = false;
};

} // namespace pinwell
