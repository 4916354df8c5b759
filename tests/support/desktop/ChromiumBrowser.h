#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace pinwell::test {

// Debian's Chromium on the harness display with its renderer accessibility on, a fresh profile
// and no network traffic of its own. Stopped when the object goes.
class ChromiumBrowser {
public:
    static bool isInstalled();
    static QString program();
    // A fresh profile in `profile`, renderer accessibility on, nothing fetched but `address`.
    static QStringList arguments(const QString& profile, const QString& address);
    ~ChromiumBrowser();

    bool start(const QString& address);
    qint32 processId() const { return qint32(m_process.processId()); }

private:
    QTemporaryDir m_profile;
    QProcess m_process;
};

} // namespace pinwell::test
