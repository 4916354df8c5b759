#pragma once

#include "Platform/Clock.h"

#include <QObject>
#include <functional>
#include <memory>

namespace pinwell {

// The accessibility step of the getting-started flow: whether accessibility is on for the
// session (trust), asking for it, and following it twice a second while the step is on screen.
// When the person asked for it from the step and trust then arrives, the recognition of apps,
// windows and browser pages is switched on once. One instance lives as long as the program.
// Main thread only.
class OnboardingAccessibilityModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTrusted READ isTrusted NOTIFY isTrustedChanged)
    Q_PROPERTY(
        bool isRecognitionEnabled READ isRecognitionEnabled NOTIFY isRecognitionEnabledChanged)
    Q_PROPERTY(bool requestAttempted READ requestAttempted NOTIFY requestAttemptedChanged)
public:
    static constexpr std::chrono::milliseconds pollInterval{500};

    struct Actions {
        std::function<bool()> readTrust;
        std::function<bool()> readRecognitionEnabled;
        std::function<void()> onEnableRecognition;
        std::function<void()> prompt;       // asks for trust the first time
        std::function<void()> openSettings; // every later request
    };

    OnboardingAccessibilityModel(Actions actions, platform::Clock& clock,
                                 QObject* parent = nullptr);
    ~OnboardingAccessibilityModel() override;

    bool isTrusted() const { return m_isTrusted; }
    bool isRecognitionEnabled() const { return m_isRecognitionEnabled; }
    bool requestAttempted() const { return m_requestAttempted; }
    bool hasPendingRecognitionOptIn() const { return m_hasPendingRecognitionOptIn; }
    bool isPolling() const;

    void refresh();
    void requestAccess();
    void startPolling();
    void stopPolling();

signals:
    void isTrustedChanged();
    void isRecognitionEnabledChanged();
    void requestAttemptedChanged();

private:
    void setTrusted(bool trusted);
    void setRecognitionEnabled(bool enabled);

    Actions m_actions;
    std::unique_ptr<platform::Timer> m_poll;
    bool m_isTrusted = false;
    bool m_isRecognitionEnabled = false;
    bool m_requestAttempted = false;
    bool m_hasPendingRecognitionOptIn = false;
};

} // namespace pinwell
