#pragma once

#include "Pinwell/settings/SettingsGroup.h"

namespace pinwell {

class LanguageStore;

class NotchDelaySlider;
class PinwellPreferences;
class SettingsWriteThrottle;

// "Interaction": how long the pointer rests on the pill before it opens and how long the open
// pill waits after the pointer leaves before it closes. Each step of a drag changes the setting
// at once (the pill follows); the throttle keeps the file writes to a few a second.
class NotchInteractionSettings : public SettingsGroup {
    Q_OBJECT
public:
    NotchInteractionSettings(const LanguageStore& language, PinwellPreferences& preferences,
                             SettingsWriteThrottle& throttle, QWidget* parent = nullptr);

    NotchDelaySlider& opening() const { return *m_opening; }
    NotchDelaySlider& closing() const { return *m_closing; }

private:
    NotchDelaySlider* m_opening;
    NotchDelaySlider* m_closing;
};

} // namespace pinwell
