#pragma once

#include "Platform/DesktopApplications.h"
#include "Platform/linux/DesktopEntries.h"

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <memory>
#include <mutex>

namespace pinwell::platform {

// The groups and keys of a desktop entry or mimeapps.list file, values with their string escapes
// undone ("\s", "\n", "\t", "\r", "\\"). Comments and malformed lines are skipped.
using DesktopFileGroups = QHash<QString, QHash<QString, QString>>;
DesktopFileGroups parseDesktopFile(const QByteArray& text);

// A value written into a desktop entry line, with "\\", "\n", "\t" and "\r" escaped.
QString escapeDesktopValue(const QString& value);

// A value of `group` in the user's language: Key[ll_CC], then Key[ll], then Key.
QString localizedValue(const QHash<QString, QString>& group, const QString& key,
                       const QLocale& locale);

// An entry read from `filePath` under the desktop-file id `id`; none unless it is an application
// that is not hidden and has a name and a command whose TryExec program, when named, exists.
std::optional<DesktopApplication> readDesktopApplication(const QString& id, const QString& filePath,
                                                         const QLocale& locale);

// Desktop entries from $XDG_DATA_HOME/applications and each $XDG_DATA_DIRS/applications (an id
// found in an earlier folder hides the same id in later ones), and default applications from the
// mimeapps.list files of the XDG configuration and data folders, falling back to the entries that
// declare the type. The entries are read once and again only after a desktop file was added,
// removed or changed, or the language changed: a lookup costs a listing of the folders, not a
// reading of every entry on the machine. Calls may come from any thread.
class XdgApplications final : public DesktopApplications {
public:
    QList<DesktopApplication> applications() const override;
    std::optional<DesktopApplication> application(const QString& applicationId) const override;
    std::optional<DesktopApplication> defaultApplication(const QString& mimeType) const override;
    std::optional<DesktopApplication> findApplication(const QString& identifier) const override;
    std::optional<DesktopApplication> applicationInEntry(const QString& filePath) const override;

    // The folders searched for desktop entries, in order of precedence.
    static QStringList applicationFolders();
    // The mimeapps.list files, in order of precedence.
    static QStringList mimeAppsFiles();

private:
    // The folders' entries as read at one time, with what they were read from.
    struct Reading {
        QStringList stamp; // the language, each folder, each entry file and its change time
        QList<DesktopApplication> entries;
        std::shared_ptr<const DesktopEntryIndex> index;
    };

    // The entries as the folders hold them now.
    std::shared_ptr<const Reading> reading() const;
    QList<DesktopApplication> allEntries() const;

    mutable std::mutex m_mutex;
    mutable std::shared_ptr<const Reading> m_reading;
};

} // namespace pinwell::platform
