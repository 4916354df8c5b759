#include "support/desktop/ChromiumBrowser.h"

#include <QDir>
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

QString ChromiumBrowser::scratchFolder(const QString& profile)
{
    const QString folder = profile + QStringLiteral("/tmp");
    QDir().mkpath(folder);
    return folder;
}

QProcessEnvironment ChromiumBrowser::scratchEnvironment(const QString& profile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), scratchFolder(profile));
    return environment;
}

bool ChromiumBrowser::start(const QString& address)
{
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.setProcessEnvironment(scratchEnvironment(m_profile.path()));
    m_process.start(program(), arguments(m_profile.path(), address));
    return m_process.waitForStarted();
}

void ChromiumBrowser::openWindow(const QString& address, const QStringList& options)
{
    QProcess opener;
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    opener.setProcessEnvironment(scratchEnvironment(m_profile.path()));
    QStringList extra = arguments(m_profile.path(), address);
    for (const QString& option : QStringList{QStringLiteral("--new-window")} + options)
        extra.insert(extra.size() - 1, option);
    opener.start(program(), extra);
    opener.waitForFinished(30000);
}

} // namespace pinwell::test
