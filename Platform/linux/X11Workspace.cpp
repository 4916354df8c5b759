/*
 * Keeps a local model of the desktop's windows and applications, and answers queries from it
 * without asking the server. connect() subscribes to root-window changes and fills the model;
 * afterwards X events re-read the property that changed, and fetchWindows() turns window
 * properties into applications. readActiveWindow() decides what is in front and emits the
 * activation signals, while process descriptors report applications that end. The windows hash is
 * the shared core: clientList and activeWindow hold only ids, which must be looked up there
 * because an entry may have gone.
 */
#include "X11Workspace.h"

#include "Platform/OwnApplicationId.h"
#include "Platform/linux/ApplicationIdentity.h"
#include "Platform/linux/DesktopEntries.h"
#include "Platform/linux/ProcessInfo.h"
#include "Platform/x11/X11Connection.h"
#include "Platform/x11/X11Properties.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>
#include <xcb/xcb.h>

namespace pinwell::platform {

namespace {

// Property lengths are requested in 32-bit units and a window id is one unit, so this is 4096
// windows; a longer list is cut there.
constexpr uint32_t maximumClientListLength = 4096;
constexpr uint32_t maximumTextLength = 4096; // in 32-bit units
// A read of the active window the server did not answer in time is tried again this soon, this
// many times in a row at most.
constexpr std::chrono::milliseconds activeWindowRereadDelay{50};
// Twenty tries 50 ms apart put about one second of delay between the first read and the last,
// besides the waits for replies.
constexpr int maxActiveWindowRereads = 20;

bool propertyExists(const PropertyReply& reply)
{
    // The server answers even for a property that is not set, with type NONE; a null reply means
    // that there was no usable answer at all.
    return reply && reply->type != XCB_ATOM_NONE;
}

QByteArray propertyBytes(const PropertyReply& reply)
{
    if (!propertyExists(reply))
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// Whether a window's process has ended. A window without a process is taken as live.
bool processEndedAlready(qint32 processIdentifier)
{
    // Signal 0 only tests for the process. EPERM means that it exists under another user, so ESRCH
    // alone counts as ended.
    return processIdentifier > 0 && ::kill(processIdentifier, 0) != 0 && errno == ESRCH;
}

// A pidfd becomes readable when its process ends. Not every kernel offers it.
int openProcessDescriptor(qint32 processIdentifier)
{
#ifdef SYS_pidfd_open
    // The raw system call gives -1 on failure, the same value as the branch for systems without
    // it, so callers test for a negative descriptor.
    return int(::syscall(SYS_pidfd_open, processIdentifier, 0));
#else
    Q_UNUSED(processIdentifier);
    return -1;
#endif
}

} // namespace

struct X11Workspace::Private {
    struct Atoms {
        xcb_atom_t activeWindow = XCB_ATOM_NONE;
        xcb_atom_t clientList = XCB_ATOM_NONE;
        xcb_atom_t currentDesktop = XCB_ATOM_NONE;
        xcb_atom_t wmPid = XCB_ATOM_NONE;
        xcb_atom_t wmName = XCB_ATOM_NONE; // _NET_WM_NAME
        xcb_atom_t utf8String = XCB_ATOM_NONE;
        xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
    };

    // What is kept per window. application is derived from the process identifier and identity by
    // applicationFor(), so a change to either calls for fetchWindows().
    struct WindowInfo {
        qint32 processIdentifier = 0;
        WindowIdentity identity;
        std::optional<QString> title;
        RunningApplication application;
        quint64 activationSerial = 0; // when it was last the active window; 0: never
        bool managed = false;         // listed in _NET_CLIENT_LIST
    };

    // Owns a process descriptor and the notifier that watches it.
    struct ProcessWatch {
        int descriptor = -1;
        std::unique_ptr<QSocketNotifier> notifier;

        ProcessWatch() = default;
        // The source is left with -1, so its destructor does not close the descriptor that moved
        // here.
        ProcessWatch(ProcessWatch&& other) noexcept
            : descriptor(std::exchange(other.descriptor, -1)), notifier(std::move(other.notifier))
        {
        }
        ProcessWatch& operator=(ProcessWatch&&) = delete;
        ~ProcessWatch()
        {
            // The notifier goes first, so that it never watches a closed descriptor number, which
            // the system may hand out again.
            notifier.reset();
            if (descriptor >= 0)
                ::close(descriptor);
        }
    };

    X11Workspace* q;
    Options options;
    std::unique_ptr<X11Connection> x11;
    Atoms atoms;
    std::unique_ptr<DesktopEntryIndex> entries;

    // Holds windows whose properties were read. Entries leave when the window is destroyed, its
    // process ends, the connection is lost, or a list read finds it neither listed nor active.
    QHash<xcb_window_t, WindowInfo> windows;
    // Ids as last read; may still name windows whose entry in windows is gone, for example after
    // processEnded().
    QList<xcb_window_t> clientList;
    xcb_window_t activeWindow = XCB_WINDOW_NONE;
    // A copy taken from the active window's entry, so refreshIdentity() has to renew it when that
    // entry changes.
    std::optional<RunningApplication> frontmost;
    std::optional<uint32_t> currentDesktop;
    // Grows by one for each recorded activation; a higher value in WindowInfo means more recently
    // in front.
    quint64 activationSerial = 0;
    // A read of the active window the server did not answer in time, to be tried again.
    bool activeWindowRereadPending = false;
    int activeWindowRereads = 0;
    QList<Observer*> observers;
    // One per process, however many windows it has; erasing an entry closes the descriptor.
    std::unordered_map<qint32, ProcessWatch> processWatches;
    // Keeps the application's details for applicationTerminated, because its windows may be gone
    // before the process ends.
    QHash<qint32, RunningApplication> lastKnownApplications;

    explicit Private(X11Workspace* owner, Options o) : q(owner), options(std::move(o)) {}

    void connect();
    void lost();
    PropertyReply property(xcb_get_property_cookie_t cookie, const QDeadlineTimer& deadline);
    xcb_get_property_cookie_t requestProperty(xcb_window_t window, xcb_atom_t property,
                                              xcb_atom_t type, uint32_t length);
    void internAtoms();
    void watchWindow(xcb_window_t window);

    void handleEvent(const xcb_generic_event_t* event);
    void handlePropertyNotify(const xcb_property_notify_event_t* event);

    void fetchWindows(const QList<xcb_window_t>& ids);
    std::optional<QString> readTitle(xcb_get_property_cookie_t netName,
                                     xcb_get_property_cookie_t wmName,
                                     const QDeadlineTimer& deadline);
    RunningApplication applicationFor(const WindowInfo& info);
    DesktopEntryIndex& desktopEntries();

    void readCurrentDesktop(bool notify);
    void readClientList();
    void readActiveWindow(bool notify);
    void rereadActiveWindow(bool notify);
    void leaveFront();
    void updateTitle(xcb_window_t window);
    void refreshIdentity(xcb_window_t window);
    void forgetWindow(xcb_window_t window);

    void watchProcess(const RunningApplication& application);
    void processEnded(qint32 processIdentifier);

    std::optional<xcb_window_t> focusedWindowOf(qint32 processIdentifier) const;
    static bool sameApplication(const std::optional<RunningApplication>& a,
                                const std::optional<RunningApplication>& b);
    void reportFocusedWindowChanged(qint32 processIdentifier);
    void reportTitleChanged(qint32 processIdentifier, xcb_window_t window);
};

// Forwards the workspace's reports for one process. It may outlive the workspace: the guarded
// pointer then turns null, and queries give nothing.
class X11Workspace::Observer final : public WindowObserver {
public:
    Observer(X11Workspace* workspace, qint32 processIdentifier)
        : WindowObserver(processIdentifier), m_workspace(workspace)
    {
        workspace->d->observers.append(this);
    }
    ~Observer() override
    {
        if (m_workspace)
            m_workspace->d->observers.removeOne(this);
    }

    std::optional<WindowElement> focusedWindow() const override
    {
        if (!m_workspace)
            return std::nullopt;
        const auto window = m_workspace->d->focusedWindowOf(processIdentifier());
        if (!window)
            return std::nullopt;
        return WindowElement{processIdentifier(), *window};
    }

    void focusedWindowChanged() { reportFocusedWindowChanged(); }
    void titleChanged(quint32 window) { reportTitleChanged(window); }

protected:
    bool canObserve(const WindowElement& element) const override
    {
        if (!m_workspace || element.processIdentifier != processIdentifier())
            return false;
        if (element.isApplication())
            return true;
        // A window counts only while it is known and still belongs to this process; an id from a
        // closed window is refused.
        const auto it = m_workspace->d->windows.constFind(element.window);
        return it != m_workspace->d->windows.constEnd() &&
               it->processIdentifier == processIdentifier();
    }

private:
    QPointer<X11Workspace> m_workspace;
};

// Runs once from the constructor. On failure x11 stays set but unconnected, so isAvailable() can
// still be called and the model stays empty.
void X11Workspace::Private::connect()
{
    x11 = std::make_unique<X11Connection>(options.display);
    if (!x11->isConnected())
        return;
    internAtoms();
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Subscribing before the first reads means a change made during them still arrives as an
    // event.
    xcb_change_window_attributes(x11->get(), x11->root(), XCB_CW_EVENT_MASK, &mask);
    x11->watchEvents([this](const xcb_generic_event_t& event) { handleEvent(&event); },
                     [this] { lost(); });
    // The starting state is recorded without signals. The client list comes before the active
    // window, which then usually finds its entry already filled.
    readCurrentDesktop(false);
    readClientList();
    readActiveWindow(false);
}

// The X server went away: nothing can be followed any more.
void X11Workspace::Private::lost()
{
    processWatches.clear();
    windows.clear();
    clientList.clear();
    frontmost.reset();
    activeWindow = XCB_WINDOW_NONE;
}

PropertyReply X11Workspace::Private::property(xcb_get_property_cookie_t cookie,
                                              const QDeadlineTimer& deadline)
{
    return PropertyReply(
        static_cast<xcb_get_property_reply_t*>(x11->waitForReply(cookie.sequence, deadline)));
}

xcb_get_property_cookie_t X11Workspace::Private::requestProperty(xcb_window_t window,
                                                                 xcb_atom_t property,
                                                                 xcb_atom_t type, uint32_t length)
{
    return xcb_get_property(x11->get(), 0, window, property, type, 0, length);
}

void X11Workspace::Private::internAtoms()
{
    // Each row ties a field to its name. Results are matched to rows by position, so texts has to
    // keep the order of names.
    const std::pair<xcb_atom_t*, const char*> names[] = {
        {&atoms.activeWindow, "_NET_ACTIVE_WINDOW"},
        {&atoms.clientList, "_NET_CLIENT_LIST"},
        {&atoms.currentDesktop, "_NET_CURRENT_DESKTOP"},
        {&atoms.wmPid, "_NET_WM_PID"},
        {&atoms.wmName, "_NET_WM_NAME"},
        {&atoms.utf8String, "UTF8_STRING"},
        {&atoms.gtkApplicationId, "_GTK_APPLICATION_ID"},
    };
    QList<const char*> texts;
    for (const auto& [atom, name] : names)
        texts.append(name);
    const QList<xcb_atom_t> interned = internX11Atoms(x11->get(), texts);
    for (qsizetype i = 0; i < interned.size(); ++i)
        *names[i].first = interned[i];
}

void X11Workspace::Private::watchWindow(xcb_window_t window)
{
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x11->get(), window, XCB_CW_EVENT_MASK, &mask);
}

void X11Workspace::Private::handleEvent(const xcb_generic_event_t* event)
{
    // Clears the bit that marks events sent by another client, so these are treated like the
    // server's own. Errors have type 0 and fall to the default.
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY:
        handlePropertyNotify(reinterpret_cast<const xcb_property_notify_event_t*>(event));
        break;
    case XCB_DESTROY_NOTIFY:
        forgetWindow(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        break;
    default:
        break; // errors for windows that are already gone, and everything else
    }
}

void X11Workspace::Private::handlePropertyNotify(const xcb_property_notify_event_t* event)
{
    if (event->window == x11->root()) {
        if (event->atom == atoms.activeWindow)
            readActiveWindow(true);
        else if (event->atom == atoms.clientList)
            readClientList();
        else if (event->atom == atoms.currentDesktop)
            readCurrentDesktop(true);
        return;
    }
    // The event mask stays in place when an entry is dropped, so events from windows no longer
    // kept are ignored here.
    if (!windows.contains(event->window))
        return;
    if (event->atom == atoms.wmName || event->atom == XCB_ATOM_WM_NAME)
        updateTitle(event->window);
    else if (event->atom == atoms.wmPid || event->atom == XCB_ATOM_WM_CLASS ||
             event->atom == atoms.gtkApplicationId)
        refreshIdentity(event->window);
}

DesktopEntryIndex& X11Workspace::Private::desktopEntries()
{
    if (!entries) {
        entries = std::make_unique<DesktopEntryIndex>(options.applicationFolders.isEmpty()
                                                          ? DesktopEntryIndex::applicationFolders()
                                                          : options.applicationFolders);
    }
    return *entries;
}

RunningApplication X11Workspace::Private::applicationFor(const WindowInfo& info)
{
    RunningApplication application;
    application.processIdentifier = info.processIdentifier;
    // For this process the identity comes from the options or the application itself, not from
    // window properties. The override replaces applicationId only; desktopFileId keeps the value
    // of ownApplicationId().
    if (info.processIdentifier != 0 &&
        info.processIdentifier == qint32(QCoreApplication::applicationPid())) {
        application.applicationId =
            options.ownApplicationId ? options.ownApplicationId : ownApplicationId();
        application.localizedName =
            options.ownName ? *options.ownName : QCoreApplication::applicationName();
        application.desktopFileId = ownApplicationId();
    } else {
        const ApplicationIdentity identity = identifyApplication(info.identity, desktopEntries());
        application.applicationId = identity.applicationId;
        application.localizedName = identity.name;
        application.desktopFileId = identity.desktopFileId;
    }
    application.launchDate = processLaunchDate(info.processIdentifier);
    return application;
}

std::optional<QString> X11Workspace::Private::readTitle(xcb_get_property_cookie_t netName,
                                                        xcb_get_property_cookie_t wmName,
                                                        const QDeadlineTimer& deadline)
{
    // Both replies are collected before choosing, because a reply that nobody takes would stay
    // queued in the connection.
    const PropertyReply net = property(netName, deadline);
    const PropertyReply legacy = property(wmName, deadline);
    // _NET_WM_NAME wins even when it is empty; only an absent one falls back to WM_NAME.
    if (propertyExists(net))
        return QString::fromUtf8(propertyBytes(net));
    if (!propertyExists(legacy))
        return std::nullopt;
    const QByteArray bytes = propertyBytes(legacy);
    // The type tells the encoding: the single byte 0xE9 is é as Latin-1 text but is not valid
    // UTF-8.
    return legacy->type == atoms.utf8String ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Reads everything the workspace keeps about these windows, in one batch of requests that
// shares one deadline.
void X11Workspace::Private::fetchWindows(const QList<xcb_window_t>& ids)
{
    struct Pending {
        xcb_window_t window;
        xcb_get_property_cookie_t pid, wmClass, gtkId, netName, wmName;
    };
    QList<Pending> pending;
    // All requests are made before the first wait, so many windows cost about one round trip
    // instead of five each.
    for (xcb_window_t window : ids) {
        watchWindow(window);
        pending.append(
            {window, requestProperty(window, atoms.wmPid, XCB_ATOM_CARDINAL, 1),
             requestProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256),
             requestProperty(window, atoms.gtkApplicationId, atoms.utf8String, 256),
             requestProperty(window, atoms.wmName, atoms.utf8String, maximumTextLength),
             requestProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, maximumTextLength)});
    }
    // One check per batch, before any entry is looked up, and before the deadline starts so that
    // reading files does not use up its time.
    desktopEntries().reloadIfChanged();
    const QDeadlineTimer deadline(x11RoundTripLimit);
    for (const Pending& p : pending) {
        const PropertyReply pid = property(p.pid, deadline);
        PropertyReply wmClass = property(p.wmClass, deadline);
        const PropertyReply gtkId = property(p.gtkId, deadline);
        const std::optional<QString> title = readTitle(p.netName, p.wmName, deadline);
        // A window that sets none of these still gets replies, of type NONE, and is kept. When
        // nothing is answered, an existing entry is left as it was.
        if (!pid && !wmClass && !gtkId)
            continue; // the window is gone, or the server did not answer in time
        // Starting from the old entry preserves activationSerial and managed when a known window
        // is read again.
        WindowInfo info = windows.value(p.window);
        info.processIdentifier = qint32(propertyCardinal(pid).value_or(0));
        std::tie(info.identity.instance, info.identity.windowClass) =
            windowClassNames(std::move(wmClass));
        info.identity.gtkApplicationId = QString::fromUtf8(propertyBytes(gtkId));
        info.title = title;
        info.application = applicationFor(info);
        windows.insert(p.window, info);
        watchProcess(info.application);
    }
}

void X11Workspace::Private::readCurrentDesktop(bool notify)
{
    const PropertyReply reply =
        property(requestProperty(x11->root(), atoms.currentDesktop, XCB_ATOM_CARDINAL, 1),
                 QDeadlineTimer(x11RoundTripLimit));
    const std::optional<uint32_t> desktop = propertyCardinal(reply);
    if (desktop == currentDesktop)
        return;
    currentDesktop = desktop;
    if (notify)
        emit q->activeSpaceChanged();
}

void X11Workspace::Private::readClientList()
{
    clientList = propertyWindows(property(
        requestProperty(x11->root(), atoms.clientList, XCB_ATOM_WINDOW, maximumClientListLength),
        QDeadlineTimer(x11RoundTripLimit)));
    QList<xcb_window_t> unknown;
    // Only new ids are fetched; the known ones are kept up to date by their own property events.
    for (xcb_window_t window : std::as_const(clientList)) {
        if (!windows.contains(window))
            unknown.append(window);
    }
    fetchWindows(unknown);
    for (auto it = windows.begin(); it != windows.end();) {
        it->managed = clientList.contains(it.key());
        // The active window is kept even when unlisted, so focusedWindowOf() still finds its
        // entry; once another is active, the next list read drops it.
        if (!it->managed && it.key() != activeWindow)
            it = windows.erase(it);
        else
            ++it;
    }
}

// On a loaded machine the server may not answer in time. That says nothing of what is in front:
// the window in front stays until a read that is answered says otherwise.
void X11Workspace::Private::rereadActiveWindow(bool notify)
{
    // One timer at a time, and a bounded row of tries. The count returns to 0 in
    // readActiveWindow() once a read succeeds, and a property event can still start a read after
    // the limit.
    if (activeWindowRereadPending || activeWindowRereads >= maxActiveWindowRereads ||
        !x11->isConnected())
        return;
    activeWindowRereadPending = true;
    ++activeWindowRereads;
    // With q as the timer's context, the call is dropped if the workspace is destroyed first. The
    // connection may also be lost during the delay, so it is tested again.
    QTimer::singleShot(activeWindowRereadDelay, q, [this, notify] {
        activeWindowRereadPending = false;
        if (x11 && x11->isConnected())
            readActiveWindow(notify);
    });
}

// An unanswered property read returns before anything is changed; otherwise the new front is
// stored first, and the signals follow from comparing it with the old one.
void X11Workspace::Private::readActiveWindow(bool notify)
{
    const PropertyReply reply =
        property(requestProperty(x11->root(), atoms.activeWindow, XCB_ATOM_WINDOW, 1),
                 QDeadlineTimer(x11RoundTripLimit));
    if (!reply) {
        rereadActiveWindow(notify);
        return;
    }
    xcb_window_t window = propertyWindow(reply).value_or(XCB_WINDOW_NONE);
    // A repeat of the known window ends here, so its serial does not grow and observers are not
    // told again.
    if (window == activeWindow && window != XCB_WINDOW_NONE && windows.contains(window)) {
        activeWindowRereads = 0;
        return;
    }
    // An active window may be named before it is listed, or never be listed, so its properties are
    // read here if needed.
    if (window != XCB_WINDOW_NONE && !windows.contains(window))
        fetchWindows({window});
    // A window whose properties were not answered in time is asked for again; one that is gone
    // is not, after a few tries.
    if (window != XCB_WINDOW_NONE && !windows.contains(window))
        rereadActiveWindow(notify);
    else
        activeWindowRereads = 0;
    // A destroyed window, or one whose process has ended, is never in front: window managers
    // may leave the property naming it.
    if (!windows.contains(window) || processEndedAlready(windows.value(window).processIdentifier))
        window = XCB_WINDOW_NONE;
    if (window == XCB_WINDOW_NONE && activeWindow == XCB_WINDOW_NONE && !frontmost)
        return;
    activeWindow = window;
    std::optional<RunningApplication> application;
    if (window != XCB_WINDOW_NONE) {
        WindowInfo& info = windows[window];
        info.activationSerial = ++activationSerial;
        application = info.application;
    }
    const std::optional<RunningApplication> previous = frontmost;
    // Stored before the signals, so a slot that calls frontmostApplication() gets the new answer.
    frontmost = application;
    if (!notify)
        return;
    // Moving between two windows of one application is a focus change: observers hear of it, and
    // no activation pair is emitted.
    if (sameApplication(previous, application)) {
        if (application)
            reportFocusedWindowChanged(application->processIdentifier);
        return;
    }
    // Deactivation goes out before activation: from A to B gives deactivated(A), then
    // activated(B).
    if (previous)
        emit q->applicationDeactivated(*previous);
    if (application)
        emit q->applicationActivated(*application);
}

// The window in front is gone (destroyed, or its process ended): nothing is in front until the
// window manager names the next active window.
void X11Workspace::Private::leaveFront()
{
    activeWindow = XCB_WINDOW_NONE;
    const std::optional<RunningApplication> previous = std::exchange(frontmost, std::nullopt);
    if (previous)
        emit q->applicationDeactivated(*previous);
}

void X11Workspace::Private::updateTitle(xcb_window_t window)
{
    const std::optional<QString> title =
        readTitle(requestProperty(window, atoms.wmName, atoms.utf8String, maximumTextLength),
                  requestProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, maximumTextLength),
                  QDeadlineTimer(x11RoundTripLimit));
    // Looked up after the wait for replies, so no iterator is held across it.
    const auto it = windows.find(window);
    if (it == windows.end() || it->title == title)
        return;
    it->title = title;
    reportTitleChanged(it->processIdentifier, window);
}

void X11Workspace::Private::refreshIdentity(xcb_window_t window)
{
    fetchWindows({window});
    if (window == activeWindow && windows.contains(window))
        frontmost = windows.value(window).application;
}

void X11Workspace::Private::forgetWindow(xcb_window_t window)
{
    windows.remove(window);
    clientList.removeAll(window);
    if (window == activeWindow)
        leaveFront();
}

void X11Workspace::Private::watchProcess(const RunningApplication& application)
{
    const qint32 pid = application.processIdentifier;
    // Windows without a process have nothing to watch, and this process cannot report its own end.
    if (pid <= 0 || pid == qint32(QCoreApplication::applicationPid()))
        return;
    // Refreshed even when the process is watched already, so the report of its end carries the
    // latest identity.
    lastKnownApplications.insert(pid, application);
    if (processWatches.count(pid) != 0)
        return;
    ProcessWatch watch;
    watch.descriptor = openProcessDescriptor(pid);
    if (watch.descriptor < 0)
        return; // without a descriptor the application is never reported as ended
    watch.notifier = std::make_unique<QSocketNotifier>(watch.descriptor, QSocketNotifier::Read);
    QObject::connect(watch.notifier.get(), &QSocketNotifier::activated, q,
                     [this, pid] { processEnded(pid); });
    processWatches.emplace(pid, std::move(watch));
}

void X11Workspace::Private::processEnded(qint32 processIdentifier)
{
    auto watch = processWatches.find(processIdentifier);
    if (watch == processWatches.end())
        return;
    // The notifier is inside its own signal: it is deleted once control is back in the loop.
    watch->second.notifier->setEnabled(false);
    watch->second.notifier.release()->deleteLater();
    processWatches.erase(watch);
    // Worked out before the loop below erases the entry it depends on.
    const bool wasInFront = windows.value(activeWindow).processIdentifier == processIdentifier &&
                            activeWindow != XCB_WINDOW_NONE;
    // clientList is left as it is; its readers skip ids without an entry.
    for (auto it = windows.begin(); it != windows.end();) {
        if (it->processIdentifier == processIdentifier)
            it = windows.erase(it);
        else
            ++it;
    }
    // An application in front is thus deactivated before it is reported as terminated.
    if (wasInFront)
        leaveFront();
    // take() also drops the stored details, so a later process with the same identifier starts
    // afresh.
    const RunningApplication application = lastKnownApplications.take(processIdentifier);
    emit q->applicationTerminated(application);
}

// Picks the active window if it belongs to the process, else the one most recently active, else
// its first in the client list. With serials 4 and 7 the window with 7 wins; windows never active
// have 0 and are left to the list.
std::optional<xcb_window_t> X11Workspace::Private::focusedWindowOf(qint32 processIdentifier) const
{
    const auto active = windows.constFind(activeWindow);
    if (active != windows.constEnd() && active->processIdentifier == processIdentifier)
        return activeWindow;
    std::optional<xcb_window_t> best;
    quint64 bestSerial = 0;
    for (auto it = windows.constBegin(); it != windows.constEnd(); ++it) {
        if (it->processIdentifier == processIdentifier && it->activationSerial > bestSerial) {
            best = it.key();
            bestSerial = it->activationSerial;
        }
    }
    if (best)
        return best;
    for (xcb_window_t window : clientList) {
        const auto it = windows.constFind(window);
        if (it != windows.constEnd() && it->processIdentifier == processIdentifier)
            return window;
    }
    return std::nullopt;
}

bool X11Workspace::Private::sameApplication(const std::optional<RunningApplication>& a,
                                            const std::optional<RunningApplication>& b)
{
    // Two absent values count as equal, so going from nothing to nothing is no change.
    if (!a || !b)
        return !a && !b;
    // Windows without a process all carry identifier 0, so the application id tells theirs apart.
    return a->processIdentifier == b->processIdentifier && a->applicationId == b->applicationId;
}

void X11Workspace::Private::reportFocusedWindowChanged(qint32 processIdentifier)
{
    // Works on a copy, since a callback may create or destroy observers; the contains() test skips
    // those destroyed in the meantime.
    for (Observer* observer : QList<Observer*>(observers)) {
        if (observers.contains(observer) && observer->processIdentifier() == processIdentifier)
            observer->focusedWindowChanged();
    }
}

void X11Workspace::Private::reportTitleChanged(qint32 processIdentifier, xcb_window_t window)
{
    for (Observer* observer : QList<Observer*>(observers)) {
        if (observers.contains(observer) && observer->processIdentifier() == processIdentifier)
            observer->titleChanged(window);
    }
}

X11Workspace::X11Workspace(QObject* parent) : X11Workspace(Options{}, parent)
{
}

X11Workspace::X11Workspace(Options options, QObject* parent)
    : Workspace(parent), d(std::make_unique<Private>(this, std::move(options)))
{
    // The state is read before the constructor returns, so callers query it directly; no signal
    // announces it.
    d->connect();
}

X11Workspace::~X11Workspace() = default;

bool X11Workspace::isAvailable() const
{
    return d->x11->isConnected();
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() const
{
    return d->frontmost;
}

std::optional<RunningApplication> X11Workspace::runningApplication(qint32 processIdentifier) const
{
    // An application is known through its windows: a running process without one gives nothing.
    const auto window = d->focusedWindowOf(processIdentifier);
    if (!window)
        return std::nullopt;
    return d->windows.value(*window).application;
}

QList<RunningApplication> X11Workspace::runningApplications() const
{
    QList<xcb_window_t> order = d->clientList;
    // An active window missing from the list still counts as running, after the listed ones.
    if (d->activeWindow != XCB_WINDOW_NONE && !order.contains(d->activeWindow))
        order.append(d->activeWindow);
    QList<RunningApplication> applications;
    for (xcb_window_t window : order) {
        const auto it = d->windows.constFind(window);
        if (it == d->windows.constEnd())
            continue;
        // Several windows of one application give one entry, at the place of its first window.
        const bool listed = std::any_of(applications.cbegin(), applications.cend(),
                                        [&](const RunningApplication& a) {
                                            return Private::sameApplication(a, it->application);
                                        });
        if (!listed)
            applications.append(it->application);
    }
    return applications;
}

std::optional<QString> X11Workspace::focusedWindowTitle(qint32 processIdentifier) const
{
    const auto window = d->focusedWindowOf(processIdentifier);
    if (!window)
        return std::nullopt;
    return d->windows.value(*window).title;
}

std::optional<quint32> X11Workspace::focusedWindow(qint32 processIdentifier) const
{
    return d->focusedWindowOf(processIdentifier);
}

std::unique_ptr<WindowObserver> X11Workspace::makeWindowObserver(qint32 processIdentifier)
{
    if (!isAvailable())
        return nullptr;
    return std::make_unique<Observer>(this, processIdentifier);
}

} // namespace pinwell::platform
