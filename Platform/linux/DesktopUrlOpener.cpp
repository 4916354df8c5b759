#include "Platform/linux/DesktopUrlOpener.h"

#include <QDesktopServices>

namespace pinwell::platform {

bool DesktopUrlOpener::openUrl(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace pinwell::platform
