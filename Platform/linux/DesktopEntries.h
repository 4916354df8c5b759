#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pinwell::platform {

// What the program takes from one XDG desktop entry (an application's .desktop file).
struct DesktopEntry {
    QString id;             // the desktop-file id: path below applications/, '/' as '-', no suffix
    QString name;           // Name, in the user's language where the entry has it
    QString startupWMClass; // the WM_CLASS its windows carry, when the entry says
    QString executable;     // the file name of the program Exec starts

    bool operator==(const DesktopEntry&) const = default;
};

// Reads the entry text; none unless it is an application entry that is not hidden. The name is
// translated for `localeName` ("sr_RS@latin"), or without one for the user's languages.
std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& text, const QString& id,
                                              const QString& localeName = {});

// The desktop entries of the applications folders, indexed for finding a window's application.
// Folders earlier in the list win for the same id, as in the XDG lookup order.
class DesktopEntryIndex {
public:
    // $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS entry's applications folder.
    static QStringList applicationFolders();

    // Names translated for `localeName`, or without one for the user's languages.
    explicit DesktopEntryIndex(QStringList folders = applicationFolders(), QString localeName = {});

    // Each lookup compares without regard to case.
    std::optional<DesktopEntry> byId(const QString& id) const;
    std::optional<DesktopEntry> byStartupWMClass(const QString& windowClass) const;
    std::optional<DesktopEntry> byIdLastComponent(const QString& name) const; // org.gnome.X
    std::optional<DesktopEntry> byExecutable(const QString& name) const;

    // Reads the folders again when one of them changed since the last reading.
    void reloadIfChanged();
    int size() const { return int(m_entries.size()); }

private:
    void load();
    QList<QDateTime> folderTimes() const;
    std::optional<DesktopEntry> find(const QHash<QString, int>& index, const QString& key) const;

    QStringList m_folders;
    QString m_localeName;
    QList<QDateTime> m_folderTimes;
    QList<DesktopEntry> m_entries;
    QHash<QString, int> m_byId, m_byWMClass, m_byLastComponent, m_byExecutable;
};

} // namespace pinwell::platform
