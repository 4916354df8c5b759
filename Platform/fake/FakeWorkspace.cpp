#include "FakeWorkspace.h"

namespace pinwell::platform {

class FakeWorkspace::Observer final : public WindowObserver {
public:
    Observer(FakeWorkspace* workspace, qint32 processIdentifier)
        : WindowObserver(processIdentifier), m_workspace(workspace)
    {
        m_workspace->m_observers.append(this);
    }
    ~Observer() override
    {
        if (m_workspace)
            m_workspace->m_observers.removeOne(this);
    }

    std::optional<WindowElement> focusedWindow() const override
    {
        if (!m_workspace)
            return std::nullopt;
        const auto window = m_workspace->focusedWindowOf(processIdentifier());
        if (!window)
            return std::nullopt;
        return WindowElement{processIdentifier(), *window};
    }

    WindowRegistration addNotification(const WindowElement& element,
                                       WindowNotification notification) override
    {
        if (m_workspace) {
            const auto scripted =
                m_workspace->m_scriptedRegistrations.constFind({element, int(notification)});
            if (scripted != m_workspace->m_scriptedRegistrations.constEnd()) {
                if (*scripted == WindowRegistration::alreadyRegistered)
                    WindowObserver::addNotification(element, notification);
                return *scripted;
            }
        }
        return WindowObserver::addNotification(element, notification);
    }

    void focusedWindowChanged() { reportFocusedWindowChanged(); }
    void titleChanged(quint32 window) { reportTitleChanged(window); }
    void detach() { m_workspace = nullptr; }

protected:
    bool canObserve(const WindowElement& element) const override
    {
        if (!m_workspace || element.processIdentifier != processIdentifier())
            return false;
        return element.isApplication() ||
               m_workspace->m_windows.value(element.window).processIdentifier ==
                   processIdentifier();
    }

private:
    FakeWorkspace* m_workspace;
};

FakeWorkspace::FakeWorkspace(QObject* parent) : Workspace(parent)
{
}

FakeWorkspace::~FakeWorkspace()
{
    for (Observer* observer : std::as_const(m_observers))
        observer->detach();
}

void FakeWorkspace::addApplication(const RunningApplication& application)
{
    m_applications.append(application);
}

void FakeWorkspace::activate(qint32 processIdentifier)
{
    if (m_frontmost == processIdentifier || !runningApplication(processIdentifier))
        return;
    const auto previous = frontmostApplication();
    m_frontmost = processIdentifier;
    if (previous)
        emit applicationDeactivated(*previous);
    emit applicationActivated(*runningApplication(processIdentifier));
}

void FakeWorkspace::deactivate()
{
    const auto previous = frontmostApplication();
    m_frontmost.reset();
    if (previous)
        emit applicationDeactivated(*previous);
}

void FakeWorkspace::setFrontmost(std::optional<qint32> processIdentifier)
{
    m_frontmost = processIdentifier;
}

void FakeWorkspace::terminate(qint32 processIdentifier)
{
    const auto application = runningApplication(processIdentifier);
    if (!application)
        return;
    for (quint32 window : QList<quint32>(m_windowOrder)) {
        if (m_windows.value(window).processIdentifier == processIdentifier)
            removeWindow(window);
    }
    m_applications.removeIf(
        [&](const RunningApplication& a) { return a.processIdentifier == processIdentifier; });
    if (m_frontmost == processIdentifier)
        m_frontmost.reset();
    emit applicationTerminated(*application);
}

void FakeWorkspace::changeSpace()
{
    emit activeSpaceChanged();
}

void FakeWorkspace::addWindow(qint32 processIdentifier, quint32 window,
                              std::optional<QString> title)
{
    m_windows.insert(window, {processIdentifier, std::move(title)});
    m_windowOrder.append(window);
    if (!m_focusedWindows.contains(processIdentifier))
        m_focusedWindows.insert(processIdentifier, window);
}

void FakeWorkspace::setWindowTitle(quint32 window, std::optional<QString> title)
{
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    it->title = std::move(title);
    const qint32 pid = it->processIdentifier;
    for (Observer* observer : QList<Observer*>(m_observers)) {
        if (m_observers.contains(observer) && observer->processIdentifier() == pid)
            observer->titleChanged(window);
    }
}

void FakeWorkspace::focusWindow(quint32 window)
{
    if (!m_windows.contains(window))
        return;
    const qint32 pid = m_windows.value(window).processIdentifier;
    m_focusedWindows.insert(pid, window);
    for (Observer* observer : QList<Observer*>(m_observers)) {
        if (m_observers.contains(observer) && observer->processIdentifier() == pid)
            observer->focusedWindowChanged();
    }
}

void FakeWorkspace::removeWindow(quint32 window)
{
    const qint32 pid = m_windows.take(window).processIdentifier;
    m_windowOrder.removeAll(window);
    if (m_focusedWindows.value(pid) == window) {
        m_focusedWindows.remove(pid);
        for (quint32 other : std::as_const(m_windowOrder)) {
            if (m_windows.value(other).processIdentifier == pid) {
                m_focusedWindows.insert(pid, other);
                break;
            }
        }
    }
}

void FakeWorkspace::scriptRegistration(const WindowElement& element,
                                       WindowNotification notification, WindowRegistration answer)
{
    m_scriptedRegistrations.insert({element, int(notification)}, answer);
}

QList<WindowObserver*> FakeWorkspace::observers() const
{
    return {m_observers.cbegin(), m_observers.cend()};
}

std::optional<RunningApplication> FakeWorkspace::frontmostApplication() const
{
    if (!m_available || !m_frontmost)
        return std::nullopt;
    return runningApplication(*m_frontmost);
}

std::optional<RunningApplication> FakeWorkspace::runningApplication(qint32 processIdentifier) const
{
    for (const RunningApplication& application : m_applications) {
        if (application.processIdentifier == processIdentifier)
            return application;
    }
    return std::nullopt;
}

QList<RunningApplication> FakeWorkspace::runningApplications() const
{
    return m_available ? m_applications : QList<RunningApplication>();
}

std::optional<QString> FakeWorkspace::focusedWindowTitle(qint32 processIdentifier) const
{
    const auto window = focusedWindowOf(processIdentifier);
    if (!m_available || !window)
        return std::nullopt;
    return m_windows.value(*window).title;
}

std::optional<quint32> FakeWorkspace::focusedWindow(qint32 processIdentifier) const
{
    return focusedWindowOf(processIdentifier);
}

std::unique_ptr<WindowObserver> FakeWorkspace::makeWindowObserver(qint32 processIdentifier)
{
    if (!m_available || m_observerCreationFails)
        return nullptr;
    ++m_observersCreated;
    return std::make_unique<Observer>(this, processIdentifier);
}

std::optional<quint32> FakeWorkspace::focusedWindowOf(qint32 processIdentifier) const
{
    const auto it = m_focusedWindows.constFind(processIdentifier);
    if (it == m_focusedWindows.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace pinwell::platform
