#pragma once

#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/settings/NotificationSoundSettings.h"
#include "Pinwell/settings/SettingsPage.h"

#include <functional>
#include <qcoro/qcorotask.h>

namespace pinwell {

class PinwellButton;
class SettingsFootnote;
class SettingsPickerRow;
class SettingsStatusRow;
class SettingsToggleRow;

// The feedback around leaving a cue and its return: the confirmation and its sound, the peek,
// the return sound, desktop notifications, and the gentle capture hint.
class NotificationsSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    struct Services {
        CueWindowModel model;
        PinwellPreferences& preferences;
        platform::Clock& clock;
        NotificationSoundSettings::Sounds sounds;
        // Takes the System notifications switch's new value; the handler stores the setting
        // once the desktop answers.
        std::function<void(bool)> onSystemNotificationsChanged;
        // Whether the desktop's notification service answers; none counts as yes.
        std::function<QCoro::Task<bool>()> notificationsAvailable;
    };

    NotificationsSettingsPage(const LanguageStore& language, Services services,
                              QWidget* parent = nullptr);

    // Asks the desktop again whether it shows notifications, and says so on the page.
    void checkNotificationService();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* leavingGroup();
    QWidget* remindersGroup();
    QWidget* captureHintGroup();
    void showCaptureHint();
    QCoro::Task<void> askNotificationService();

    Services m_services;
    SettingsToggleRow* m_systemNotifications = nullptr;
    SettingsStatusRow* m_noNotificationService = nullptr;
    SettingsPickerRow* m_dwell = nullptr;
    SettingsPickerRow* m_frequency = nullptr;
    SettingsFootnote* m_hintFootnote = nullptr;
    PinwellButton* m_previewHint = nullptr;
    quint64 m_serviceCheck = 0;
};

} // namespace pinwell
