#pragma once

#include "Pinwell/settings/SettingsGroup.h"

namespace pinwell {

class LanguageStore;

class NotchAnimationPreviewPlayback;
class NotchAnimationSample;
class PinwellButton;
class PinwellPreferences;
class PinwellSelectionMenu;
class SettingsText;

namespace platform {
class Clock;
}

// "Animation": the style of the pill's motion, a note on whether the desktop's reduce-motion
// setting overrides it, and a miniature pill that plays the chosen style on request. The preview
// never touches the real pill or a cue; a change of style or of the reduce-motion setting, and
// the group leaving the screen, stop a run.
class NotchAnimationSettings : public SettingsGroup {
    Q_OBJECT
public:
    NotchAnimationSettings(const LanguageStore& language, PinwellPreferences& preferences,
                           platform::Clock& clock, QWidget* parent = nullptr);

    NotchAnimationPreviewPlayback& playback() const { return *m_playback; }
    NotchAnimationSample& sample() const { return *m_sample; }
    PinwellSelectionMenu& styleMenu() const { return *m_style; }
    PinwellButton& previewButton() const { return *m_preview; }
    QString note() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void showStyle();
    void showMotionSetting();
    void showPhase();

    PinwellPreferences& m_preferences;
    NotchAnimationPreviewPlayback* m_playback;
    PinwellSelectionMenu* m_style;
    SettingsText* m_note;
    NotchAnimationSample* m_sample;
    PinwellButton* m_preview;
    bool m_reduceMotion;
};

} // namespace pinwell
