#include "support/desktop/FirefoxBrowser.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace pinwell::test {

namespace {

// No first-run pages, no update or telemetry traffic, no default-browser question.
const char* const preferences = R"(
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("extensions.update.enabled", false);
)";

QProcessEnvironment environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& assignment : FirefoxBrowser::environmentAssignments())
        environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    return environment;
}

} // namespace

QString FirefoxBrowser::program()
{
    return QStringLiteral("/usr/bin/firefox-esr");
}

bool FirefoxBrowser::isInstalled()
{
    return QFileInfo(program()).isExecutable();
}

QStringList FirefoxBrowser::environmentAssignments()
{
    return {QStringLiteral("MOZ_ENABLE_WAYLAND=0"), QStringLiteral("GNOME_ACCESSIBILITY=1")};
}

bool FirefoxBrowser::writeProfile(const QString& folder)
{
    QFile prefs(folder + QStringLiteral("/user.js"));
    return prefs.open(QIODevice::WriteOnly) && prefs.write(preferences) >= 0;
}

bool FirefoxBrowser::start(const QString& address)
{
    if (!writeProfile(m_profile.path()))
        return false;
    m_process.setProcessEnvironment(environment());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program(), {QStringLiteral("--profile"), m_profile.path(), address});
    return m_process.waitForStarted();
}

void FirefoxBrowser::openWindow(const QString& address)
{
    QProcess opener;
    opener.setProcessEnvironment(environment());
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    opener.start(program(), {QStringLiteral("--profile"), m_profile.path(),
                             QStringLiteral("--new-window"), address});
    opener.waitForFinished(30000);
}

} // namespace pinwell::test
