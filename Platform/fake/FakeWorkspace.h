#pragma once

#include "Platform/Workspace.h"

#include <QHash>
#include <QList>

namespace pinwell::platform {

// A workspace that a test drives: applications, which one is in front, their windows and
// titles. Changes made through the scripting calls are reported as the real workspace reports
// them; `setFrontmost` changes the front without a notification, as when one is still on its
// way. Window observers made here register as real ones do unless a registration answer is
// scripted for an element.
class FakeWorkspace final : public Workspace {
    Q_OBJECT
public:
    explicit FakeWorkspace(QObject* parent = nullptr);
    ~FakeWorkspace() override;

    void setAvailable(bool available) { m_available = available; }

    // Applications.
    void addApplication(const RunningApplication& application);
    // Brings a running application to the front: deactivation of the previous one, then
    // activation; nothing when it is already in front.
    void activate(qint32 processIdentifier);
    // Nothing in front any more (deactivation of the previous one).
    void deactivate();
    void setFrontmost(std::optional<qint32> processIdentifier);
    // The application quits: its windows go, it leaves the front silently, termination is sent.
    void terminate(qint32 processIdentifier);
    void changeSpace();

    // Windows. The first window added to an application is its focused window.
    void addWindow(qint32 processIdentifier, quint32 window, std::optional<QString> title);
    void setWindowTitle(quint32 window, std::optional<QString> title);
    // Makes the window its application's focused window and reports the change.
    void focusWindow(quint32 window);
    void removeWindow(quint32 window);

    // Window observers.
    void setObserverCreationFails(bool fails) { m_observerCreationFails = fails; }
    // The answer every observer gives to this registration; alreadyRegistered keeps the
    // registration as present, failed leaves it out.
    void scriptRegistration(const WindowElement& element, WindowNotification notification,
                            WindowRegistration answer);
    QList<WindowObserver*> observers() const;
    int observersCreated() const { return m_observersCreated; }

    bool isAvailable() const override { return m_available; }
    std::optional<RunningApplication> frontmostApplication() const override;
    std::optional<RunningApplication> runningApplication(qint32 processIdentifier) const override;
    QList<RunningApplication> runningApplications() const override;
    std::optional<QString> focusedWindowTitle(qint32 processIdentifier) const override;
    std::optional<quint32> focusedWindow(qint32 processIdentifier) const override;
    std::unique_ptr<WindowObserver> makeWindowObserver(qint32 processIdentifier) override;

private:
    class Observer;
    struct Window {
        qint32 processIdentifier = 0;
        std::optional<QString> title;
    };
    std::optional<quint32> focusedWindowOf(qint32 processIdentifier) const;

    bool m_available = true;
    QList<RunningApplication> m_applications;
    std::optional<qint32> m_frontmost;
    QHash<quint32, Window> m_windows;
    QList<quint32> m_windowOrder;
    QHash<qint32, quint32> m_focusedWindows;
    QList<Observer*> m_observers;
    QHash<std::pair<WindowElement, int>, WindowRegistration> m_scriptedRegistrations;
    bool m_observerCreationFails = false;
    int m_observersCreated = 0;
};

} // namespace pinwell::platform
