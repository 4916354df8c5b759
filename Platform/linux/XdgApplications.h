#pragma once

#include "Platform/DesktopApplications.h"

#include <QByteArray>
#include <QHash>
#include <QLocale>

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
// declare the type. Nothing is cached: every call reads the folders again.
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
    QList<DesktopApplication> allEntries() const;
};

} // namespace pinwell::platform
