#pragma once

#include "Pinwell/services/FolderAccess.h"
#include "Pinwell/settings/SettingsGroup.h"

#include <QMap>

namespace pinwell {

class LanguageStore;

class SettingsValueRow;

// Whether the program may look in the Downloads, Documents and Desktop folders, where it finds a
// folder or file named in a cue. Each folder reads Allowed, Not allowed (its permissions keep the
// program out) or Not found. The folders are checked again each time the group is shown and each
// time the program comes back to the front.
class FolderAccessSettings : public SettingsGroup {
    Q_OBJECT
public:
    FolderAccessSettings(const LanguageStore& language, FolderAccess& access,
                         QWidget* parent = nullptr);

    static QString stateText(FolderAccess::State state);
    QString shownState(FolderAccess::Folder folder) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStates();

    FolderAccess& m_access;
    QMap<FolderAccess::Folder, SettingsValueRow*> m_rows;
};

} // namespace pinwell
