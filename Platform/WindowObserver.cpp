#include "WindowObserver.h"

namespace pinwell::platform {

WindowObserver::WindowObserver(qint32 processIdentifier) : m_processIdentifier(processIdentifier)
{
}

WindowObserver::~WindowObserver() = default;

WindowRegistration WindowObserver::addNotification(const WindowElement& element,
                                                   WindowNotification notification)
{
    if (isRegistered(element, notification))
        return WindowRegistration::alreadyRegistered;
    if (!canObserve(element))
        return WindowRegistration::failed;
    m_registrations.append({element, notification});
    return WindowRegistration::added;
}

void WindowObserver::removeNotification(const WindowElement& element,
                                        WindowNotification notification)
{
    m_registrations.removeAll(Registration{element, notification});
}

bool WindowObserver::isRegistered(const WindowElement& element,
                                  WindowNotification notification) const
{
    return m_registrations.contains(Registration{element, notification});
}

void WindowObserver::reportFocusedWindowChanged()
{
    const WindowElement application = applicationElement();
    if (isRegistered(application, WindowNotification::focusedWindowChanged))
        deliver(application, WindowNotification::focusedWindowChanged);
}

void WindowObserver::reportTitleChanged(quint32 window)
{
    const WindowElement windowElement{m_processIdentifier, window};
    if (isRegistered(windowElement, WindowNotification::titleChanged))
        deliver(windowElement, WindowNotification::titleChanged);
    else if (isRegistered(applicationElement(), WindowNotification::titleChanged))
        deliver(applicationElement(), WindowNotification::titleChanged);
}

void WindowObserver::deliver(const WindowElement& element, WindowNotification notification)
{
    if (onNotification)
        onNotification(element, notification);
}

} // namespace pinwell::platform
