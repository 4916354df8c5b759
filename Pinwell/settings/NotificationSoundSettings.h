#pragma once

#include "Pinwell/settings/RichSoundPickerView.h"
#include "Pinwell/storage/CueSavedSound.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

class QGraphicsOpacityEffect;

namespace pinwell {

class LanguageStore;

namespace platform {
class Clock;
class Timer;
} // namespace platform

class PinwellButton;
class PinwellButtonBase;
class PinwellPreferences;
class SettingsToggleRow;

// The sound of one cue moment (leaving something, or something returning): a switch that turns it
// on or off and, while it is on, the button that opens the sound picker under it and a button
// that plays the chosen sound. Nothing plays while the switch is off; leaving the page silences a
// preview.
class NotificationSoundSettings : public QWidget {
    Q_OBJECT
public:
    // How long the sound row takes to fade in or out (at once when motion is reduced).
    static constexpr std::chrono::milliseconds fadeDuration{160};

    struct Sounds {
        std::function<void(CueSavedSound)> play; // a preview; stops the one before
        std::function<void()> stop;
    };

    NotificationSoundSettings(const LanguageStore& language, PinwellPreferences& preferences,
                              CueSoundMoment moment, Sounds sounds, platform::Clock& clock,
                              QWidget* parent = nullptr);
    ~NotificationSoundSettings() override;

    bool isOn() const;
    CueSavedSound sound() const;
    SettingsToggleRow& toggle() const { return *m_toggle; }
    QWidget& soundRow() const { return *m_soundRow; }
    QAbstractButton& soundButton() const;
    PinwellButton& previewButton() const { return *m_previewButton; }
    // The open sound picker, if any.
    RichSoundPickerView* picker() const { return m_picker; }

    void setPickerPresented(bool presented);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void showSwitch();
    void fadeSoundRow(bool shown);
    void stepFade();
    void preview(CueSavedSound sound);
    void stopPreview();

    const LanguageStore& m_language;
    PinwellPreferences& m_preferences;
    CueSoundMoment m_moment;
    Sounds m_sounds;
    platform::Clock& m_clock;
    SettingsToggleRow* m_toggle;
    QWidget* m_soundRow;
    PinwellButtonBase* m_soundButton;
    PinwellButton* m_previewButton;
    QPointer<RichSoundPickerView> m_picker;
    QGraphicsOpacityEffect* m_rowOpacity;
    std::unique_ptr<platform::Timer> m_fadeTimer;
    std::chrono::nanoseconds m_fadeStart{0};
    qreal m_fadeFrom = 1;
    bool m_fadeShows = true;
};

} // namespace pinwell
