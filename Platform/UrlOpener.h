#pragma once

#include <QUrl>

namespace pinwell::platform {

// Opens an address in the application the desktop chooses for it (a web page in the browser, a
// file in its default application, a folder in the file manager).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the desktop accepted the address. Main thread.
    virtual bool openUrl(const QUrl& url) = 0;
};

} // namespace pinwell::platform
