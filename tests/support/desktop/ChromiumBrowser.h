#pragma once

#include "support/desktop/BrowserProcess.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace pinwell::test {

// Debian's Chromium on the harness display with its renderer accessibility on, a fresh profile
// and no network traffic of its own. Stopped when the object goes.
class ChromiumBrowser final : public BrowserProcess {
public:
    static bool isInstalled();
    static QString program();
    // Chromium leaves scratch folders in TMPDIR when it is killed: a test's browser keeps them
    // in its profile, which goes with the test. The folder is made when missing.
    static QString scratchFolder(const QString& profile);
    static QProcessEnvironment scratchEnvironment(const QString& profile);
    // A fresh profile in `profile`, renderer accessibility on, nothing fetched but `address`.
    static QStringList arguments(const QString& profile, const QString& address);

    bool start(const QString& address);
    // Opens another window of the running browser on `address`, as a second `chromium` started
    // with `options` (say "--incognito") does.
    void openWindow(const QString& address, const QStringList& options = {});
};

} // namespace pinwell::test
