#include "Pinwell/app/OnboardingWindowController.h"

#include "Pinwell/app/PinwellWindow.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QCoreApplication>

namespace pinwell {

OnboardingWindowController::OnboardingWindowController(LanguageStore& language,
                                                       platform::WindowActivation& activation,
                                                       ContentFactory makeContent, QObject* parent)
    : QObject(parent), m_activation(activation), m_makeContent(std::move(makeContent)),
      m_window(std::make_unique<PinwellWindow>(title, contentSize, language))
{
    m_window->setObjectName(QStringLiteral("PinwellGettingStarted"));
    m_window->centreOnScreen();
    completeFlow = [this] { return !std::exchange(m_completionConsumed, true); };
    resetFlow = [this] { m_completionConsumed = false; };
    connect(m_window.get(), &PinwellWindow::closed, this, [this] { dismiss(true); });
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
        m_window->setContent(m_makeContent(*this));
        m_window->setFixedSize(contentSize);
        m_terminationObserver =
            connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { dismiss(false); });
    }
    m_window->present(m_activation);
}

void OnboardingWindowController::dismiss(bool notify)
{
    if (!m_isPresented)
        return;
    m_isPresented = false;
    if (onDismiss)
        onDismiss();
    disconnect(m_terminationObserver);
    m_window->setContent(nullptr);
    if (notify && onPresentationChanged)
        onPresentationChanged(false);
}

void OnboardingWindowController::finish()
{
    if (!m_isPresented || !completeFlow || !completeFlow())
        return;
    if (onCompletion)
        onCompletion();
    closeWindow();
}

void OnboardingWindowController::closeWindow()
{
    m_window->close();
}

} // namespace pinwell
