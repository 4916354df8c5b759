#include "Platform/linux/XdgAutostartEntry.h"

#include "Platform/AppFolders.h"
#include "Platform/AtomicFile.h"
#include "Platform/linux/XdgApplications.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace pinwell::platform {

namespace {

constexpr qint64 maxEntryBytes = 64 * 1024;

// The Exec value: the path alone when it needs no quoting, else quoted with the reserved
// characters escaped, as the desktop entry rules ask.
QString execValue(const QString& executable)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    bool plain = !executable.isEmpty();
    for (const QChar c : executable)
        plain = plain && !reserved.contains(c);
    if (plain)
        return executable;
    QString quoted = "\"";
    for (const QChar c : executable) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    QString exec = escapeDesktopValue(quoted);
    return exec.replace("%", "%%");
}

} // namespace

XdgAutostartEntry::XdgAutostartEntry(QString entryPath, QString executable)
    : m_entryPath(std::move(entryPath)), m_executable(std::move(executable))
{
}

XdgAutostartEntry::XdgAutostartEntry()
    : XdgAutostartEntry(folders::autostartFolder() + "/pinwell.desktop",
                        QCoreApplication::applicationFilePath())
{
}

QByteArray XdgAutostartEntry::entryText(const QString& executable)
{
    QString text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=Pinwell\n";
    text += "Exec=" + execValue(executable) + "\n";
    text += "Terminal=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text.toUtf8();
}

bool XdgAutostartEntry::isEnabled() const
{
    auto bytes = readFileLimited(m_entryPath, maxEntryBytes);
    if (!bytes)
        return false;
    const DesktopFileGroups groups = parseDesktopFile(bytes.value());
    const auto keys = groups.find("Desktop Entry");
    if (keys == groups.end() || !keys->contains("Exec"))
        return false;
    const auto off = [&](const QString& key, const QString& value) {
        return keys->value(key).trimmed().compare(value, Qt::CaseInsensitive) == 0;
    };
    return !off("Hidden", "true") && !off("X-GNOME-Autostart-enabled", "false");
}

Status<LoginItemError> XdgAutostartEntry::setEnabled(bool enabled)
{
    if (enabled) {
        const bool written =
            QDir().mkpath(QFileInfo(m_entryPath).absolutePath()) &&
            writeFileAtomically(m_entryPath, entryText(m_executable),
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (!written)
            return fail(LoginItemError::cannotWrite);
        return ok();
    }
    if (::unlink(QFile::encodeName(m_entryPath).constData()) == 0 || errno == ENOENT)
        return ok();
    return fail(LoginItemError::cannotRemove);
}

} // namespace pinwell::platform
