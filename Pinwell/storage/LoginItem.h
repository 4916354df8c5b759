#pragma once

#include "Platform/Result.h"

#include <QString>

namespace pinwell {

// Launch at login through an XDG autostart entry. The entry file is the only record: whether the
// program starts at login is read back from it every time.
class LoginItem {
public:
    // `entryPath` is the autostart entry to write; `executable` the program it starts.
    LoginItem(QString entryPath, QString executable);
    // $XDG_CONFIG_HOME/autostart/pinwell.desktop, starting this program.
    static LoginItem standard();

    // True when the entry exists, is a regular file and is not switched off inside.
    bool isEnabled() const;
    // Writes or removes the entry; a failure carries a sentence for the user.
    platform::Status<QString> setEnabled(bool enabled) const;

    const QString& entryPath() const { return m_entryPath; }

    // The entry's text for `executable`.
    static QByteArray entryText(const QString& executable);

private:
    QString m_entryPath;
    QString m_executable;
};

} // namespace pinwell
