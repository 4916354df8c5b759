#pragma once

#include "Pinwell/model/CueShortcut.h"
#include "Pinwell/settings/SettingsPage.h"
#include "Pinwell/settings/ShortcutRecorder.h"

#include <QMap>

namespace pinwell {

class SettingsStatusRow;
class SettingsText;

// The global shortcuts, one recorder per action, with the fixed shortcuts of the dashboard and
// the browser explained beside them.
class ShortcutSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    using Services = ShortcutRecorder::Services;

    ShortcutSettingsPage(const LanguageStore& language, Services services,
                         QWidget* parent = nullptr);

    ShortcutRecorder* recorder(CueShortcutAction action) const { return m_recorders.value(action); }

private:
    QWidget* pinwellGroup();
    QWidget* dashboardGroup();
    QWidget* browserGroup();
    QWidget* shortcutRow(CueShortcutAction action);
    void showShortcutError();
    void showStepTwo();

    Services m_services;
    QMap<CueShortcutAction, ShortcutRecorder*> m_recorders;
    SettingsStatusRow* m_error = nullptr;
    SettingsText* m_stepTwo = nullptr;
};

} // namespace pinwell
