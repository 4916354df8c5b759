#include "X11GlobalHotKeys.h"
#include "Platform/linux/XcbReply.h"

#include "Platform/linux/X11KeyMapping.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QPointer>
#include <QSocketNotifier>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace pinwell::platform {

namespace {

struct Grab {
    xcb_keycode_t keycode = 0;
    quint16 mask = 0;
};

} // namespace

struct X11GlobalHotKeys::Private {
    explicit Private(X11GlobalHotKeys* owner) : q(owner) {}
    ~Private();

    bool connect(const QByteArray& display);
    void disconnect();
    void* waitForReply(unsigned int sequence, const QDeadlineTimer& deadline);
    bool readKeyboardMapping();
    std::optional<xcb_keycode_t> keycodeFor(quint32 keysym);
    HotKeyRegistration grab(const Grab& grab);
    void ungrab(const Grab& grab);
    void sync();
    void scheduleDrain();
    void processEvents();
    void handleKeyPress(const xcb_key_press_event_t* event);

    X11GlobalHotKeys* q;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    std::unique_ptr<QSocketNotifier> notifier;
    bool drainScheduled = false;
    std::vector<xcb_keysym_t> keysyms; // empty until read; read again after a mapping change
    int keysymsPerKeycode = 0;
    QHash<quint32, Grab> grabs;
};

X11GlobalHotKeys::Private::~Private()
{
    disconnect();
}

bool X11GlobalHotKeys::Private::connect(const QByteArray& name)
{
    const QByteArray display = name.isEmpty() ? qgetenv("DISPLAY") : name;
    if (display.isEmpty())
        return false;
    int screenNumber = 0;
    connection = xcb_connect(display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        connection = nullptr;
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    root = it.data->root;
    notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection),
                                                 QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, q, [this] { processEvents(); });
    return true;
}

void X11GlobalHotKeys::Private::disconnect()
{
    notifier.reset();
    grabs.clear();
    if (connection)
        xcb_disconnect(connection); // the server releases the grabs with the connection
    connection = nullptr;
}

void* X11GlobalHotKeys::Private::waitForReply(unsigned int sequence, const QDeadlineTimer& deadline)
{
    void* reply = waitForXcbReply(connection, sequence, deadline);
    scheduleDrain(); // events read while waiting
    return reply;
}

bool X11GlobalHotKeys::Private::readKeyboardMapping()
{
    if (!keysyms.empty())
        return true;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto cookie = xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count));
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, XcbFree> reply(
        static_cast<xcb_get_keyboard_mapping_reply_t*>(
            waitForReply(cookie.sequence, QDeadlineTimer(xcbRoundTripLimit))));
    if (!reply)
        return false;
    const xcb_keysym_t* first = xcb_get_keyboard_mapping_keysyms(reply.get());
    keysyms.assign(first, first + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    keysymsPerKeycode = reply->keysyms_per_keycode;
    return !keysyms.empty() && keysymsPerKeycode > 0;
}

std::optional<xcb_keycode_t> X11GlobalHotKeys::Private::keycodeFor(quint32 keysym)
{
    if (!readKeyboardMapping())
        return std::nullopt;
    const xcb_keycode_t minimum = xcb_get_setup(connection)->min_keycode;
    for (size_t i = 0; i < keysyms.size(); ++i) {
        if (keysyms[i] == keysym)
            return xcb_keycode_t(minimum + i / size_t(keysymsPerKeycode));
    }
    return std::nullopt;
}

// Grabs every lock variant, then learns from one round trip which grabs the server refused.
// A refused grab releases the variants that were granted.
HotKeyRegistration X11GlobalHotKeys::Private::grab(const Grab& grab)
{
    const QList<quint16> variants = x11keys::lockVariants(grab.mask);
    QList<xcb_void_cookie_t> cookies;
    for (quint16 mask : variants) {
        cookies.append(xcb_grab_key_checked(connection, 1, root, mask, grab.keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    const auto check = xcb_get_input_focus(connection);
    std::unique_ptr<void, XcbFree> reply(
        waitForReply(check.sequence, QDeadlineTimer(xcbRoundTripLimit)));
    if (!reply) {
        for (const xcb_void_cookie_t& cookie : cookies)
            xcb_discard_reply(connection, cookie.sequence);
        ungrab(grab);
        sync();
        return HotKeyRegistration::unavailable;
    }
    HotKeyRegistration result = HotKeyRegistration::registered;
    QList<quint16> granted;
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        // Answered already: the reply to the later request has arrived.
        std::unique_ptr<xcb_generic_error_t, XcbFree> error(
            xcb_request_check(connection, cookies[i]));
        if (!error)
            granted.append(variants[i]);
        else if (error->error_code == XCB_ACCESS)
            result = HotKeyRegistration::taken;
        else if (result == HotKeyRegistration::registered)
            result = HotKeyRegistration::unavailable;
    }
    if (result != HotKeyRegistration::registered) {
        for (quint16 mask : granted)
            xcb_ungrab_key(connection, grab.keycode, root, mask);
        sync();
    }
    return result;
}

void X11GlobalHotKeys::Private::ungrab(const Grab& grab)
{
    if (!connection)
        return;
    for (quint16 mask : x11keys::lockVariants(grab.mask))
        xcb_ungrab_key(connection, grab.keycode, root, mask);
}

// Waits until the server has handled every request sent so far, so that a released key reaches
// other clients from the next press on.
void X11GlobalHotKeys::Private::sync()
{
    if (!connection)
        return;
    const auto cookie = xcb_get_input_focus(connection);
    std::free(waitForReply(cookie.sequence, QDeadlineTimer(xcbRoundTripLimit)));
}

void X11GlobalHotKeys::Private::scheduleDrain()
{
    if (drainScheduled)
        return;
    drainScheduled = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            drainScheduled = false;
            processEvents();
        },
        Qt::QueuedConnection);
}

void X11GlobalHotKeys::Private::processEvents()
{
    if (!connection)
        return;
    const QPointer<X11GlobalHotKeys> alive(q);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, XcbFree> owned(event);
        switch (event->response_type & ~0x80) {
        case XCB_KEY_PRESS:
            handleKeyPress(reinterpret_cast<const xcb_key_press_event_t*>(event));
            break;
        case XCB_MAPPING_NOTIFY:
            keysyms.clear();
            break;
        default:
            break; // errors of ungrabs and everything else
        }
        if (!alive)
            return; // a receiver deleted the hot keys
    }
    if (xcb_connection_has_error(connection))
        disconnect(); // the X server went away
}

void X11GlobalHotKeys::Private::handleKeyPress(const xcb_key_press_event_t* event)
{
    const quint16 mask = x11keys::withoutLocks(event->state);
    for (auto it = grabs.cbegin(); it != grabs.cend(); ++it) {
        if (it->keycode == event->detail && it->mask == mask) {
            emit q->pressed(it.key());
            return;
        }
    }
}

X11GlobalHotKeys::X11GlobalHotKeys(QObject* parent) : X11GlobalHotKeys(QByteArray(), parent)
{
}

X11GlobalHotKeys::X11GlobalHotKeys(const QByteArray& display, QObject* parent)
    : GlobalHotKeys(parent), d(std::make_unique<Private>(this))
{
    d->connect(display);
}

X11GlobalHotKeys::~X11GlobalHotKeys() = default;

bool X11GlobalHotKeys::isAvailable() const
{
    return d->connection != nullptr;
}

HotKeyRegistration X11GlobalHotKeys::registerHotKey(quint32 id, quint32 keyCode, quint64 modifiers)
{
    unregisterHotKey(id);
    if (!d->connection)
        return HotKeyRegistration::unavailable;
    const std::optional<quint32> keysym = x11keys::keysymForKeyCode(keyCode);
    const std::optional<xcb_keycode_t> keycode = keysym ? d->keycodeFor(*keysym) : std::nullopt;
    if (!keycode)
        return HotKeyRegistration::unavailable;
    const Grab grab{*keycode, x11keys::modifierMask(modifiers)};
    for (const Grab& held : std::as_const(d->grabs)) {
        if (held.keycode == grab.keycode && held.mask == grab.mask)
            return HotKeyRegistration::taken; // by another of our own ids
    }
    const HotKeyRegistration result = d->grab(grab);
    if (result == HotKeyRegistration::registered)
        d->grabs.insert(id, grab);
    return result;
}

void X11GlobalHotKeys::unregisterHotKey(quint32 id)
{
    const auto it = d->grabs.constFind(id);
    if (it == d->grabs.cend())
        return;
    d->ungrab(*it);
    d->sync();
    d->grabs.erase(it);
}

void X11GlobalHotKeys::unregisterAll()
{
    if (d->grabs.isEmpty())
        return;
    for (const Grab& grab : std::as_const(d->grabs))
        d->ungrab(grab);
    d->sync();
    d->grabs.clear();
}

} // namespace pinwell::platform
