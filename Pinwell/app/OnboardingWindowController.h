#pragma once

#include "Pinwell/app/PinwellWindowController.h"

#include <QMetaObject>
#include <functional>

class QWidget;

namespace pinwell {

// The getting-started window. Each presentation builds its view anew; the view finishes the
// flow (`finish`, which runs `onCompletion` once and closes the window) or closes it
// (`closeWindow`). `onPresentationChanged` hears true when the window is presented and false
// when the person closes it; quitting the program ends a presentation without telling. Main
// thread only.
class OnboardingWindowController : public PinwellWindowController {
    Q_OBJECT
public:
    static constexpr QSize contentSize{620, 540};
    static inline const QString title = QStringLiteral("Getting Started with Pinwell");

    // The view of one presentation.
    using ContentFactory = std::function<QWidget*(OnboardingWindowController&)>;

    OnboardingWindowController(LanguageStore& language, platform::WindowActivation& activation,
                               ContentFactory makeContent, QObject* parent = nullptr);
    ~OnboardingWindowController() override;

    std::function<void()> onCompletion;
    std::function<void(bool presented)> onPresentationChanged;
    // The flow's own answer to "finished?": true once per presentation when it stands at its
    // last step. By default (a flow of one step) true once per presentation.
    std::function<bool()> completeFlow;
    // Puts the flow back to its first step; called at every new presentation.
    std::function<void()> resetFlow;
    // Called when a presentation ends, however it ends (the flow's polls stop).
    std::function<void()> onDismiss;

    bool isPresented() const { return m_isPresented; }

    void show();
    // The view's "done": completes the flow once, then closes the window.
    void finish();
    // The view's "close": closes the window without completing the flow.
    void closeWindow();

private:
    void dismiss(bool notify);

    ContentFactory m_makeContent;
    bool m_isPresented = false;
    bool m_completionConsumed = false;
    QMetaObject::Connection m_terminationObserver;
};

} // namespace pinwell
