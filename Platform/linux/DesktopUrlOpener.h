#pragma once

#include "Platform/UrlOpener.h"

namespace pinwell::platform {

// QDesktopServices: xdg-open or the desktop portal, whichever the session offers.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
};

} // namespace pinwell::platform
