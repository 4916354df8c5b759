#include "LoginItem.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/StorageFiles.h"
#include "Platform/AppFolders.h"
#include "Platform/AtomicFile.h"
#include "Platform/linux/XdgApplications.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace pinwell {

using platform::fail;
using platform::ok;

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
    QString exec = platform::escapeDesktopValue(quoted);
    return exec.replace("%", "%%");
}

} // namespace

LoginItem::LoginItem(QString entryPath, QString executable)
    : m_entryPath(std::move(entryPath)), m_executable(std::move(executable))
{
}

LoginItem LoginItem::standard()
{
    return LoginItem(platform::folders::autostartFolder() + "/pinwell.desktop",
                     QCoreApplication::applicationFilePath());
}

QByteArray LoginItem::entryText(const QString& executable)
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

bool LoginItem::isEnabled() const
{
    auto bytes = platform::readFileLimited(m_entryPath, maxEntryBytes);
    if (!bytes)
        return false;
    const platform::DesktopFileGroups groups = platform::parseDesktopFile(bytes.value());
    const auto keys = groups.find("Desktop Entry");
    if (keys == groups.end() || !keys->contains("Exec"))
        return false;
    const auto off = [&](const QString& key, const QString& value) {
        return keys->value(key).trimmed().compare(value, Qt::CaseInsensitive) == 0;
    };
    return !off("Hidden", "true") && !off("X-GNOME-Autostart-enabled", "false");
}

platform::Status<QString> LoginItem::setEnabled(bool enabled) const
{
    if (enabled) {
        const QString folder = QFileInfo(m_entryPath).absolutePath();
        const bool written =
            storage::createFolders(folder) &&
            storage::writeFile(m_entryPath, entryText(m_executable),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (written)
            return ok();
        return fail(LanguageStore::localized(
            "Pinwell couldn’t be set to open at login because its autostart folder can’t be "
            "written."));
    }
    if (::unlink(QFile::encodeName(m_entryPath).constData()) == 0 || errno == ENOENT)
        return ok();
    return fail(LanguageStore::localized(
        "Pinwell couldn’t stop opening at login because its autostart entry can’t be removed."));
}

} // namespace pinwell
