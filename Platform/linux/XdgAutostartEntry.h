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
    // An entry that is on and starts another program (the copy in the build folder, once the
    // program has been installed) is made to start this one. An entry that is off, or that starts
    // this program already, is left as it is.
    Status<LoginItemError> startThisProgram();

    const QString& entryPath() const { return m_entryPath; }

    // The entry's text for `executable`.
    static QByteArray entryText(const QString& executable);

private:
    QString m_entryPath;
    QString m_executable;
};

} // namespace pinwell::platform
