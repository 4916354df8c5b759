#pragma once

#include "Pinwell/notch/NotchDisplay.h"
#include "Pinwell/settings/SettingsGroup.h"

#include <QList>
#include <functional>

namespace pinwell {

class LanguageStore;

class PinwellPreferences;
class SettingsPickerRow;

// The displays the settings window offers sizes for: the list as the pill sees it now.
using SettingsScreens = std::function<std::vector<NotchScreen>()>;

// "External display sizes": the idle and composer sizes of every display that is not built in,
// each kept under the display's stable identifier. A display never configured reads Compact for
// both; showing it writes nothing. The rows follow the connected displays (`refreshScreens`).
class ExternalNotchSizingSettings : public SettingsGroup {
    Q_OBJECT
public:
    ExternalNotchSizingSettings(const LanguageStore& language, PinwellPreferences& preferences,
                                SettingsScreens screens, QWidget* parent = nullptr);

    // Reads the displays again and rebuilds their rows.
    void refreshScreens();

    // The displays listed, in order: identifier and name.
    struct Listed {
        QString id;
        QString name;
    };
    const QList<Listed>& displays() const { return m_displays; }

private:
    void rebuildRows();
    void showSizes();
    void setIdle(const QString& id, IdleNotchSize size);
    void setComposer(const QString& id, NotchSize size);
    ExternalNotchSizing sizing(const QString& id) const;

    PinwellPreferences& m_preferences;
    SettingsScreens m_screens;
    QList<Listed> m_displays;
    QWidget* m_noDisplays = nullptr;
    QList<QWidget*> m_rows;
    QList<SettingsPickerRow*> m_idleRows;
    QList<SettingsPickerRow*> m_composerRows;
};

} // namespace pinwell
