#pragma once

#include "Pinwell/onboarding/OnboardingTeachingModel.h"
#include "Platform/Clock.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace pinwell {

class LanguageStore;
class OnboardingCard;
class OnboardingMockNotch;
class SettingsText;
class PinwellButton;

// The interactive card of the "how it works" step: pick a kind of cue, leave it on an example
// page, choose where it belongs, watch it tuck away into a small notch and come back. Nothing is
// saved; the view only plays `model`, which the getting-started window watches to allow
// Continue. The cue comes back 0.65 s after a scope is chosen (80 ms, then the tuck, then
// 570 ms); leaving the screen meanwhile cancels that, and coming back starts it over.
class OnboardingTeachingView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds tuckDelay{80};
    static constexpr std::chrono::milliseconds returnDelay{570};
    // The example place: a Linux browser on a reserved example domain.
    static inline const QString exampleBrowser = QStringLiteral("Firefox");
    static inline const QString exampleDomain = QStringLiteral("example.com");
    static inline const QString examplePath = QStringLiteral("/pricing");

    OnboardingTeachingView(LanguageStore& language, OnboardingTeachingModel& model,
                           platform::Clock& clock, bool reduceMotion, QWidget* parent = nullptr);
    ~OnboardingTeachingView() override;

    // What each scope shows after its title.
    static QString scopeDetail(OnboardingTeachingModel::Destination destination);
    static QString scopeTitle(OnboardingTeachingModel::Destination destination);
    // True while the cue title of the leaving content is tucked away.
    bool isCueTucked() const { return m_cueTucked; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void phaseChanged();
    void showStepLine();
    void showStage();
    QWidget* draftContent();
    QWidget* destinationContent();
    QWidget* leavingContent();
    void refreshLeaving();
    void startLeavingSequence();
    void stopLeavingSequence();
    void tuck();

    LanguageStore& m_language;
    OnboardingTeachingModel& m_model;
    bool m_reduceMotion;
    std::unique_ptr<platform::Timer> m_tuckTimer;
    std::unique_ptr<platform::Timer> m_returnTimer;
    bool m_cueTucked = false;

    QList<QLabel*> m_stepLine; // Leave, arrow, Choose where, arrow, Return
    OnboardingCard* m_stage = nullptr;
    QVBoxLayout* m_stageLayout = nullptr;
    QPointer<QWidget> m_content;
    // Parts of the leaving and returned content.
    QPointer<OnboardingMockNotch> m_notch;
    QPointer<SettingsText> m_status;
    QPointer<QLabel> m_cueTitle;
    QPointer<PinwellButton> m_replay;
};

} // namespace pinwell
