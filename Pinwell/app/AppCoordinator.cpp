#include "AppCoordinator.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace pinwell {

AppCoordinator::AppCoordinator(DataFolders folders) : m_folders(std::move(folders))
{
}
AppCoordinator::~AppCoordinator() = default;

void AppCoordinator::start()
{
    if (m_started)
        return;
    m_started = true;
    m_menu = std::make_unique<QMenu>();
    QAction* quit = m_menu->addAction(QObject::tr("Quit Pinwell"));
    QObject::connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
    m_trayIcon = std::make_unique<QSystemTrayIcon>(QIcon(":/StatusItem/pinwell-status.svg"));
    m_trayIcon->setToolTip(QStringLiteral("Pinwell"));
    m_trayIcon->setContextMenu(m_menu.get());
    m_trayIcon->show();
}

void AppCoordinator::stop()
{
    if (m_trayIcon)
        m_trayIcon->hide();
}

void AppCoordinator::handleURL(const QUrl& url)
{
    m_handledURLs.append(url);
}

} // namespace pinwell
