#pragma once

#include "Platform/linux/PortalFileChooser.h"
#include "Platform/linux/ThemeFileChooser.h"

namespace pinwell::platform {

// The desktop's own file chooser: the XDG desktop portal's where the desktop runs one, else the
// file dialog of the toolkit's platform theme where that has one.
class DesktopFileChooser final : public FileChooser {
public:
    explicit DesktopFileChooser(QDBusConnection bus = QDBusConnection::sessionBus());

    QCoro::Task<bool> offers(FileChooserRequest request) override;
    QCoro::Task<std::optional<QList<QUrl>>> choose(FileChooserRequest request) override;

private:
    PortalFileChooser m_portal;
    ThemeFileChooser m_theme;
};

} // namespace pinwell::platform
