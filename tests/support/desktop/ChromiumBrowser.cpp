#include "support/desktop/ChromiumBrowser.h"

#include <QFileInfo>
#include <unistd.h>

namespace pinwell::test {

QString ChromiumBrowser::program()
{
    return QStringLiteral("/usr/bin/chromium");
}

bool ChromiumBrowser::isInstalled()
{
    return QFileInfo(program()).isExecutable();
}

ChromiumBrowser::~ChromiumBrowser()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QStringList ChromiumBrowser::arguments(const QString& profile, const QString& address)
{
    QStringList arguments{QStringLiteral("--user-data-dir=") + profile,
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--disable-quic"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--password-store=basic"),
                          QStringLiteral("--force-renderer-accessibility"),
                          address};
    if (geteuid() == 0)
        arguments.prepend(QStringLiteral("--no-sandbox"));
    return arguments;
}

bool ChromiumBrowser::start(const QString& address)
{
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program(), arguments(m_profile.path(), address));
    return m_process.waitForStarted();
}

} // namespace pinwell::test
