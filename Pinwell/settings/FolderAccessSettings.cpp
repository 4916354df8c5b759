/*
 * Shows a row for each folder in FolderAccess::allFolders with the state FolderAccess reports for
 * it. Showing the group, or the program becoming active while it is visible, asks FolderAccess to
 * refresh, and its statesChanged signal makes showStates rewrite the rows. The states themselves
 * stay in FolderAccess; only the rows are kept here, keyed by folder.
 */
#include "Pinwell/settings/FolderAccessSettings.h"

#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsValueRow.h"
#include "Pinwell/ui-kit/PinwellDivider.h"

#include <QGuiApplication>

namespace pinwell {

namespace {

QString folderLabel(FolderAccess::Folder folder)
{
    // There is no default case, so a compiler can warn when a new folder has no label; the last
    // folder leaves the switch so that each path returns a text.
    switch (folder) {
    case FolderAccess::Folder::downloads:
        return QStringLiteral("Downloads");
    case FolderAccess::Folder::documents:
        return QStringLiteral("Documents");
    case FolderAccess::Folder::desktop:
        break;
    }
    return QStringLiteral("Desktop");
}

} // namespace

FolderAccessSettings::FolderAccessSettings(const LanguageStore& language, FolderAccess& access,
                                           QWidget* parent)
    : SettingsGroup(language, QStringLiteral("Folders and Files"), parent), m_access(access)
{
    setObjectName(QStringLiteral("FolderAccessSettings"));
    for (FolderAccess::Folder folder : FolderAccess::allFolders) {
        auto* row = new SettingsValueRow(store(), folderLabel(folder), {}, false);
        row->setObjectName(QStringLiteral("Folder-") + FolderAccess::rawValue(folder));
        m_rows.insert(folder, row);
        addRow(row);
        addRow(new PinwellDivider);
    }
    addRow(new SettingsFootnote(
        store(),
        QStringLiteral(
            "Pinwell looks in these folders only when you name a folder or file, like “when I open "
            "the Reports folder”. It reads names and locations, never what is inside your "
            "files.")));
    connect(&access, &FolderAccess::statesChanged, this, &FolderAccessSettings::showStates);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // A hidden group skips the check, since showEvent makes it when the group is next
                // shown.
                if (state == Qt::ApplicationActive && isVisible())
                    m_access.refresh();
            });
    // Fills the rows with the states known so far, without asking for a new check.
    showStates();
}

QString FolderAccessSettings::stateText(FolderAccess::State state)
{
    switch (state) {
    case FolderAccess::State::allowed:
        return QStringLiteral("Allowed");
    case FolderAccess::State::notAllowed:
        return QStringLiteral("Not allowed");
    case FolderAccess::State::notFound:
        return QStringLiteral("Not found");
    case FolderAccess::State::notAsked:
        // A folder not checked yet reads as being checked.
        break;
    }
    return QStringLiteral("Checking…");
}

QString FolderAccessSettings::shownState(FolderAccess::Folder folder) const
{
    // The folder must be one of allFolders: another has no row, and the lookup would give a null
    // pointer.
    return m_rows.value(folder)->shownValue();
}

void FolderAccessSettings::showEvent(QShowEvent* event)
{
    SettingsGroup::showEvent(event);
    m_access.refresh();
}

void FolderAccessSettings::showStates()
{
    for (auto row = m_rows.cbegin(); row != m_rows.cend(); ++row)
        row.value()->setValue(stateText(m_access.state(row.key())));
}

} // namespace pinwell
