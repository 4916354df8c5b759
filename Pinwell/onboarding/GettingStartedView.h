#pragma once

#include "Pinwell/onboarding/OnboardingStep.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace pinwell {

class LanguageStore;
class OnboardingAccessibilityModel;
class OnboardingFlowModel;
class OnboardingStepCounter;
class OnboardingTeachingModel;
class PinwellButton;
class PinwellPreferences;
class SettingsText;
namespace platform {
class Clock;
}

// What the getting-started page works with. `onDone` completes the flow and closes the window;
// `onClose` closes it without completing.
struct GettingStartedServices {
    LanguageStore& language;
    PinwellPreferences& preferences;
    OnboardingFlowModel& flow;
    OnboardingAccessibilityModel& accessibility;
    platform::Clock& clock;
    std::function<void()> onDone;
    std::function<void()> onClose;
};

// The content of the getting-started window: a dark 620 x 540 page that walks through welcome,
// how it works (the teaching demo), accessibility and ready. The header names the step, the stage
// shows its content, the footer holds Back, "Not now" on the accessibility step without trust,
// the primary button (Return) and a dot per step. Escape closes the window without completing.
// The page lays out the flow and the accessibility models and calls their operations; it never
// completes the flow itself. A new page is made for every presentation.
class GettingStartedView : public QWidget {
    Q_OBJECT
public:
    explicit GettingStartedView(GettingStartedServices services, QWidget* parent = nullptr);
    ~GettingStartedView() override;

    // The English title of the primary button for the present state.
    QString primaryTitle() const;
    bool primaryEnabled() const;
    // Whether the step dots sit inline between Back and the right-hand buttons.
    bool stepCounterInline() const;
    OnboardingTeachingModel& teaching() const { return *m_teaching; }

    void pressPrimary();

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void stepChanged();
    void showHeader();
    void showStage();
    void showFooter();
    void placeStepCounter();
    QWidget* welcomeStage();
    QWidget* accessibilityStage();
    QWidget* readyStage();
    void showTrust();
    void close();

    GettingStartedServices m_services;
    OnboardingTeachingModel* m_teaching = nullptr;
    OnboardingStep m_shownStep;
    bool m_reduceMotion = false;

    QWidget* m_header = nullptr;
    SettingsText* m_title = nullptr;
    SettingsText* m_subtitle = nullptr;
    QVBoxLayout* m_stageLayout = nullptr;
    QPointer<QWidget> m_stage;
    QWidget* m_footer = nullptr;
    QHBoxLayout* m_footerLayout = nullptr;
    PinwellButton* m_back = nullptr;
    PinwellButton* m_notNow = nullptr;
    PinwellButton* m_primary = nullptr;
    OnboardingStepCounter* m_counter = nullptr;
    // Parts of the accessibility stage.
    QPointer<QWidget> m_trustCard;
    QPointer<SettingsText> m_trustText;
    QPointer<QWidget> m_trustGlyph;
    QPointer<SettingsText> m_trustNote;
};

} // namespace pinwell
