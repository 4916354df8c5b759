#pragma once

#include "support/desktop/BrowserProcess.h"

#include <QString>
#include <QStringList>

namespace pinwell::test {

// Debian's Firefox ESR on the harness display with a fresh profile that opens no page of its
// own and fetches nothing but what it is given. Stopped when the object goes.
class FirefoxBrowser final : public BrowserProcess {
public:
    static bool isInstalled();
    static QString program();

    // Lays down a fresh profile's preferences in `folder`.
    static bool writeProfile(const QString& folder);
    // The variables Firefox needs on an X display with accessibility.
    static QStringList environmentAssignments();

    bool start(const QString& address);
    // Opens another window of the running browser on `address`.
    void openWindow(const QString& address);
};

} // namespace pinwell::test
