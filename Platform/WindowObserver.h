#pragma once

#include <QHashFunctions>
#include <QList>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace pinwell::platform {

// An application, or one of its top-level windows, as the window observer names it.
struct WindowElement {
    qint32 processIdentifier = 0;
    quint32 window = 0; // 0: the application itself

    bool isApplication() const { return window == 0; }
    bool operator==(const WindowElement&) const = default;
};

inline size_t qHash(const WindowElement& element, size_t seed = 0) noexcept
{
    return qHashMulti(seed, element.processIdentifier, element.window);
}

enum class WindowNotification {
    focusedWindowChanged, // another window of the application became its focused window
    titleChanged,         // a window's title changed
};

enum class WindowRegistration { added, alreadyRegistered, failed };

// Watches one application's windows, the way an accessibility observer does: the owner
// registers notifications on the application element or on single windows and hears of them
// through `onNotification`, called on the main thread. A change is reported once, naming the
// most specific element registered for it (the window before the application). Destroying the
// observer removes every registration.
class WindowObserver {
public:
    explicit WindowObserver(qint32 processIdentifier);
    virtual ~WindowObserver();
    WindowObserver(const WindowObserver&) = delete;
    WindowObserver& operator=(const WindowObserver&) = delete;

    std::function<void(const WindowElement& element, WindowNotification notification)>
        onNotification;

    qint32 processIdentifier() const { return m_processIdentifier; }
    WindowElement applicationElement() const { return {m_processIdentifier, 0}; }
    // The application's focused window; none when it has no window the observer knows of.
    virtual std::optional<WindowElement> focusedWindow() const = 0;

    virtual WindowRegistration addNotification(const WindowElement& element,
                                               WindowNotification notification);
    virtual void removeNotification(const WindowElement& element, WindowNotification notification);
    bool isRegistered(const WindowElement& element, WindowNotification notification) const;
    int registrationCount() const { return int(m_registrations.size()); }

protected:
    // Whether `element` can carry a registration: this application, or one of its live windows.
    virtual bool canObserve(const WindowElement& element) const = 0;

    // Called by the backend when the application's focused window changed.
    void reportFocusedWindowChanged();
    // Called by the backend when the title of one of the application's windows changed.
    void reportTitleChanged(quint32 window);

private:
    struct Registration {
        WindowElement element;
        WindowNotification notification;
        bool operator==(const Registration&) const = default;
    };
    void deliver(const WindowElement& element, WindowNotification notification);

    qint32 m_processIdentifier;
    QList<Registration> m_registrations;
};

} // namespace pinwell::platform
