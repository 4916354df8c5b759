#pragma once

#include "Platform/DesktopApplications.h"
#include "Platform/linux/DesktopEntries.h"

#include <memory>
#include <mutex>

namespace pinwell::platform {

// An entry read from `filePath` under the desktop-file id `id`, its name translated for the
// user's languages; none unless it is an application that is not hidden and has a name and a
// command whose TryExec program, when named, exists.
std::optional<DesktopApplication> readDesktopApplication(const QString& id,
                                                         const QString& filePath);

// Desktop entries from $XDG_DATA_HOME/applications and each $XDG_DATA_DIRS/applications (an id
// found in an earlier folder hides the same id in later ones), and default applications from the
// mimeapps.list files of the XDG configuration and data folders (each folder's list for the
// current desktop, $XDG_CURRENT_DESKTOP-mimeapps.list, before its mimeapps.list), falling back to
// the entries that declare the type; an application a list removes from the type ("Removed
// Associations") is not taken from that list's or any less important one, nor from the entries. The
// entries are read once and again only after a desktop file was added, removed or changed, or the
// language changed: a lookup costs a listing of the folders, not a reading of every entry on the
// machine. Calls may come from any thread.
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
