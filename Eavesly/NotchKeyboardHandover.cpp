#include "NotchKeyboardHandover.h"

#include <QApplication>
#include <QEvent>

namespace eavesly {

NotchKeyboardHandover::NotchKeyboardHandover(QWidget& panel) : QObject(&panel), m_panel(panel)
{
    panel.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (m_waiting)
            check();
    });
}

NotchKeyboardHandover::~NotchKeyboardHandover()
{
    end();
}

void NotchKeyboardHandover::setServices(pinwell::platform::KeyboardHold* hold,
                                        pinwell::platform::Clock* clock)
{
    m_hold = hold;
    if (!clock)
        return;
    m_windowManagerTimer = clock->makeTimer();
    m_windowManagerTimer->setSingleShot(true);
    m_windowManagerTimer->onTimeout = [this] {
        if (m_waiting && !m_panel.isActiveWindow() && takeInputFocus)
            takeInputFocus();
    };
    m_contentTimer = clock->makeTimer();
    m_contentTimer->setSingleShot(true);
    m_contentTimer->onTimeout = [this] {
        if (m_waiting)
            finish();
    };
}

void NotchKeyboardHandover::reserve()
{
    if (m_hold && !m_holds && !panelHasKeyboard())
        m_holds = m_hold->hold();
}

// As the X server sees it: the toolkit counts a panel inactive while one of its menus holds the
// keyboard, though what is typed after the menu goes to the panel.
bool NotchKeyboardHandover::panelHasKeyboard() const
{
    return hasInputFocus ? hasInputFocus() : m_panel.isActiveWindow();
}

void NotchKeyboardHandover::begin()
{
    if (m_waiting)
        return;
    m_waiting = true;
    if (m_hold && !panelHasKeyboard())
        m_holds = m_hold->hold();
    else if (m_hold && m_hold->isHolding())
        m_holds = true; // a hot key's, which this panel answers
    if (m_windowManagerTimer)
        m_windowManagerTimer->start(windowManagerWait);
    check();
}

void NotchKeyboardHandover::end()
{
    const bool holds = std::exchange(m_holds, false);
    m_waiting = false;
    if (m_windowManagerTimer)
        m_windowManagerTimer->stop();
    if (m_contentTimer)
        m_contentTimer->stop();
    if (holds && m_hold)
        m_hold->release();
}

bool NotchKeyboardHandover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_panel && event->type() == QEvent::WindowActivate && m_waiting)
        check();
    return false;
}

bool NotchKeyboardHandover::contentIsReady() const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && m_panel.isAncestorOf(focused) &&
           focused->testAttribute(Qt::WA_InputMethodEnabled);
}

void NotchKeyboardHandover::check()
{
    if (!m_panel.isActiveWindow())
        return;
    if (m_windowManagerTimer)
        m_windowManagerTimer->stop();
    if (contentIsReady()) {
        finish();
        return;
    }
    if (m_contentTimer && !m_contentTimer->isActive())
        m_contentTimer->start(contentWait);
    else if (!m_contentTimer)
        finish();
}

void NotchKeyboardHandover::finish()
{
    // The held keys go to the window with the input focus when the hold ends: the panel must have
    // it still, whatever the window manager did meanwhile.
    if (m_holds && hasInputFocus && !hasInputFocus() && takeInputFocus)
        takeInputFocus();
    end();
}

} // namespace eavesly
