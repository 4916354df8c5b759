/*
 * Runs one presentation at a time, from show() to dismiss(), with m_isPresented marking whether
 * one is open. The view made in show() calls finish() or closeWindow(), and both lead through the
 * window's closed signal to dismiss(true), while quitting goes straight to dismiss(false).
 */
#include "Pinwell/app/OnboardingWindowController.h"

#include "Pinwell/app/PinwellWindow.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QCoreApplication>

namespace pinwell {

OnboardingWindowController::OnboardingWindowController(LanguageStore& language,
                                                       platform::WindowActivation& activation,
                                                       ContentFactory makeContent, QObject* parent)
    : PinwellWindowController(title, contentSize, QStringLiteral("PinwellGettingStarted"), language,
                              activation, parent),
      m_makeContent(std::move(makeContent))
{
    // The first call after a reset finds the flag false and returns true; a second finds it true
    // and returns false.
    completeFlow = [this] { return !std::exchange(m_completionConsumed, true); };
    resetFlow = [this] { m_completionConsumed = false; };
    connect(&window(), &PinwellWindow::closed, this, [this] { dismiss(true); });
}

OnboardingWindowController::~OnboardingWindowController() = default;

void OnboardingWindowController::show()
{
    if (!m_isPresented) {
        m_isPresented = true;
        if (onPresentationChanged)
            onPresentationChanged(true);
        if (resetFlow)
            resetFlow();
        window().setContent(m_makeContent(*this));
        window().setFixedSize(contentSize);
        m_terminationObserver =
            connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { dismiss(false); });
    }
    present();
}

void OnboardingWindowController::dismiss(bool notify)
{
    if (!m_isPresented)
        return;
    // Cleared before the callbacks, so a call back into dismiss() returns at once and onDismiss
    // runs once per presentation.
    m_isPresented = false;
    if (onDismiss)
        onDismiss();
    disconnect(m_terminationObserver);
    window().setContent(nullptr);
    if (notify && onPresentationChanged)
        onPresentationChanged(false);
}

void OnboardingWindowController::finish()
{
    // The presentation is checked first, so a late call cannot use up the completion.
    if (!m_isPresented || !completeFlow || !completeFlow())
        return;
    if (onCompletion)
        onCompletion();
    closeWindow();
}

void OnboardingWindowController::closeWindow()
{
    window().close();
}

} // namespace pinwell
