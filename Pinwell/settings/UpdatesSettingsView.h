#pragma once

#include "Pinwell/settings/SettingsPage.h"

#include <QIcon>

namespace pinwell {

class PinwellButton;
class SettingsStatusRow;
class SettingsToggleRow;
class UpdateViewModel;

// The Updates page: the running version, a check the person starts, the two automatic-update
// settings and a line that says the updates are verified or why this build cannot update itself.
// Everything is read from and written through the update model, and follows its flags.
class UpdatesSettingsView : public SettingsPage {
    Q_OBJECT
public:
    UpdatesSettingsView(const LanguageStore& language, UpdateViewModel& model, const QIcon& icon,
                        QWidget* parent = nullptr);

    PinwellButton& checkButton() const { return *m_check; }
    SettingsToggleRow& automaticChecks() const { return *m_checks; }
    SettingsToggleRow& automaticDownloads() const { return *m_downloads; }
    SettingsStatusRow& status() const { return *m_status; }

private:
    QWidget* currentVersionGroup(const QIcon& icon);
    QWidget* automaticGroup();
    QWidget* statusLines();
    void showModel();

    UpdateViewModel& m_model;
    PinwellButton* m_check = nullptr;
    SettingsToggleRow* m_checks = nullptr;
    SettingsToggleRow* m_downloads = nullptr;
    SettingsStatusRow* m_status = nullptr;
    SettingsStatusRow* m_problem = nullptr;
};

} // namespace pinwell
