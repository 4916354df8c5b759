#pragma once

#include "Pinwell/settings/SettingsGroup.h"

#include <QPointer>

class QVBoxLayout;

namespace pinwell {

class LanguageStore;

namespace platform {
class DesktopApplications;
}

class ApplicationChooser;
class PinwellButton;
class PinwellPreferences;

// The applications in which the program watches and wakes nothing: one row per application with
// its icon, name and identifier (shown exactly as stored) and a Remove button, and "Add App…",
// which opens the list of installed applications.
class IgnoredApplicationsSettings : public SettingsGroup {
    Q_OBJECT
public:
    IgnoredApplicationsSettings(const LanguageStore& language, PinwellPreferences& preferences,
                                const platform::DesktopApplications& applications,
                                QWidget* parent = nullptr);

    PinwellButton& addButton() const { return *m_add; }
    // Opens the chooser (window-modal); the chosen application is added when it is confirmed.
    ApplicationChooser* openChooser();

private:
    void showApplications();

    PinwellPreferences& m_preferences;
    const platform::DesktopApplications& m_applications;
    QWidget* m_rows;
    QVBoxLayout* m_rowLayout;
    PinwellButton* m_add;
    QPointer<ApplicationChooser> m_chooser;
};

} // namespace pinwell
