#pragma once

#include "Platform/FileChooser.h"

#include <QDBusConnection>
#include <QObject>

class QDBusMessage;

namespace pinwell::platform {

// The XDG desktop portal's FileChooser (org.freedesktop.portal.FileChooser, OpenFile and
// SaveFile) on the session bus: the chooser of the desktop the person uses (GNOME's, KDE's,
// GTK's...), whichever portal backend the desktop installs. No portal, or one without a
// FileChooser, offers none.
class PortalFileChooser final : public QObject, public FileChooser {
    Q_OBJECT
public:
    // How long the portal has to say whether it is there (it may be started on the first call).
    static constexpr int probeTimeoutMs = 5000;
    static constexpr int callTimeoutMs = 5000;

    explicit PortalFileChooser(QDBusConnection bus = QDBusConnection::sessionBus());

    QCoro::Task<bool> offers(FileChooserRequest request) override;
    QCoro::Task<std::optional<QList<QUrl>>> choose(FileChooserRequest request) override;

    // The items a portal's answer (Response's code and results) stands for: none for a failure,
    // an empty list for a cancelled choice, else the chosen local files.
    static std::optional<QList<QUrl>> chosenItems(uint response, const QVariantMap& results);

private:
    // The portal's FileChooser version; 0 when there is none.
    QCoro::Task<uint> version();

    QDBusConnection m_bus;
    std::optional<uint> m_version;
};

} // namespace pinwell::platform
