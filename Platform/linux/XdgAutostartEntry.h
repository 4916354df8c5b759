#pragma once

#include "Platform/LoginItem.h"

#include <QByteArray>
#include <QString>

namespace pinwell::platform {

// Launch at login through an XDG autostart entry. On is an entry that exists, is a regular file
// and is not switched off inside (Hidden, X-GNOME-Autostart-enabled).
class XdgAutostartEntry final : public LoginItem {
public:
    // `entryPath` is the autostart entry to write; `executable` the program it starts.
    XdgAutostartEntry(QString entryPath, QString executable);
    // $XDG_CONFIG_HOME/autostart/pinwell.desktop, starting this program.
    XdgAutostartEntry();

    bool isEnabled() const override;
    Status<LoginItemError> setEnabled(bool enabled) override;

    const QString& entryPath() const { return m_entryPath; }

    // The entry's text for `executable`.
    static QByteArray entryText(const QString& executable);

private:
    QString m_entryPath;
    QString m_executable;
};

} // namespace pinwell::platform
