/*
 * Keeps cached copies of two outside states, trust and recognition, and signals only when a fresh
 * reading differs from the copy. Timer ticks and requestAccess both go through refresh, which
 * takes the readings and then spends a waiting opt-in once trust is there. When trust is already
 * given, requestAccess ends after that refresh, with no prompt and no polling.
 */
#include "Pinwell/onboarding/OnboardingAccessibilityModel.h"

namespace pinwell {

OnboardingAccessibilityModel::OnboardingAccessibilityModel(Actions actions, platform::Clock& clock,
                                                           QObject* parent)
    : QObject(parent), m_actions(std::move(actions)), m_poll(clock.makeTimer())
{
    // Read from the member, since the parameter has been moved from. Assigning the fields directly
    // sends no change signals during construction.
    m_isTrusted = m_actions.readTrust();
    m_isRecognitionEnabled = m_actions.readRecognitionEnabled();
    m_poll->onTimeout = [this] { refresh(); };
}

OnboardingAccessibilityModel::~OnboardingAccessibilityModel()
{
    m_poll->stop();
}

bool OnboardingAccessibilityModel::isPolling() const
{
    return m_poll->isActive();
}

void OnboardingAccessibilityModel::refresh()
{
    setTrusted(m_actions.readTrust());
    setRecognitionEnabled(m_actions.readRecognitionEnabled());
    if (!m_isTrusted || !m_hasPendingRecognitionOptIn)
        return;
    // Cleared before the callback, so a refresh entered from inside it cannot switch recognition
    // on twice.
    m_hasPendingRecognitionOptIn = false;
    if (m_isRecognitionEnabled)
        return;
    m_actions.onEnableRecognition();
    // Read back instead of assumed, so the property shows what really took effect.
    setRecognitionEnabled(m_actions.readRecognitionEnabled());
}

void OnboardingAccessibilityModel::requestAccess()
{
    m_hasPendingRecognitionOptIn = true;
    refresh();
    if (m_isTrusted)
        return;
    if (!m_requestAttempted) {
        m_requestAttempted = true;
        emit requestAttemptedChanged();
        m_actions.prompt();
    } else {
        m_actions.openSettings();
    }
    startPolling();
}

void OnboardingAccessibilityModel::startPolling()
{
    m_poll->stop();
    m_poll->start(pollInterval);
}

void OnboardingAccessibilityModel::stopPolling()
{
    // An opt-in does not outlive the polling: trust that arrives later leaves recognition as it
    // was.
    m_hasPendingRecognitionOptIn = false;
    m_poll->stop();
}

void OnboardingAccessibilityModel::setTrusted(bool trusted)
{
    if (m_isTrusted == trusted)
        return;
    m_isTrusted = trusted;
    emit isTrustedChanged();
}

void OnboardingAccessibilityModel::setRecognitionEnabled(bool enabled)
{
    if (m_isRecognitionEnabled == enabled)
        return;
    m_isRecognitionEnabled = enabled;
    emit isRecognitionEnabledChanged();
}

} // namespace pinwell
