#include "Platform/linux/XdgAutostartEntry.h"

#include "Platform/AppFolders.h"
#include "Platform/AtomicFile.h"
#include "Platform/DesktopApplications.h"
#include "Platform/linux/DesktopFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <unistd.h>

namespace pinwell::platform {

namespace {

constexpr qint64 maxEntryBytes = 64 * 1024;

// The Exec value: the path alone when it needs no quoting, else quoted with the reserved
// characters escaped, as the desktop entry rules ask (the key file escapes it again).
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
    return quoted.replace("%", "%%");
}

// The program a word of an Exec line names, as the desktop finds it: a path, or a name looked up
// on PATH; with links resolved. Empty when there is none.
QString programNamed(const QString& word)
{
    const QString path = word.contains(u'/') ? word : QStandardPaths::findExecutable(word);
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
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
    DesktopFile entry;
    entry.setValue(DesktopFile::entryGroup, "Type", "Application");
    entry.setValue(DesktopFile::entryGroup, "Name", "Pinwell");
    entry.setValue(DesktopFile::entryGroup, "Exec", execValue(executable));
    entry.setValue(DesktopFile::entryGroup, "Terminal", "false");
    entry.setValue(DesktopFile::entryGroup, "X-GNOME-Autostart-enabled", "true");
    return entry.text();
}

bool XdgAutostartEntry::isEnabled() const
{
    const std::optional<DesktopFile> entry = DesktopFile::read(m_entryPath, maxEntryBytes);
    if (!entry || !entry->hasKey(DesktopFile::entryGroup, "Exec"))
        return false;
    const auto off = [&](const char* key, const QString& value) {
        return entry->value(DesktopFile::entryGroup, key)
                   .trimmed()
                   .compare(value, Qt::CaseInsensitive) == 0;
    };
    return !off("Hidden", "true") && !off("X-GNOME-Autostart-enabled", "false");
}

Status<LoginItemError> XdgAutostartEntry::startThisProgram()
{
    if (!isEnabled())
        return ok();
    const std::optional<DesktopFile> entry = DesktopFile::read(m_entryPath, maxEntryBytes);
    const std::optional<QStringList> words =
        entry ? execWords(entry->value(DesktopFile::entryGroup, "Exec")) : std::nullopt;
    const QString started = words && !words->isEmpty() ? programNamed(words->first()) : QString();
    if (!started.isEmpty() && started == programNamed(m_executable))
        return ok();
    return setEnabled(true);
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
