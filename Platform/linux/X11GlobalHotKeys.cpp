#include "X11GlobalHotKeys.h"

#include "Platform/linux/X11KeyMapping.h"
#include "Platform/x11/X11Connection.h"

#include <QHash>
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

    bool readKeyboardMapping();
    std::optional<xcb_keycode_t> keycodeFor(quint32 keysym);
    HotKeyRegistration grab(const Grab& grab);
    void ungrab(const Grab& grab);
    void handleEvent(const xcb_generic_event_t& event);
    void handleKeyPress(const xcb_key_press_event_t* event);

    X11GlobalHotKeys* q;
    std::unique_ptr<X11Connection> x11;
    std::vector<xcb_keysym_t> keysyms; // empty until read; read again after a mapping change
    int keysymsPerKeycode = 0;
    QHash<quint32, Grab> grabs;
};

bool X11GlobalHotKeys::Private::readKeyboardMapping()
{
    if (!keysyms.empty())
        return true;
    const xcb_setup_t* setup = xcb_get_setup(x11->get());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto cookie = xcb_get_keyboard_mapping(x11->get(), setup->min_keycode, uint8_t(count));
    const auto reply = x11->reply<xcb_get_keyboard_mapping_reply_t>(cookie.sequence);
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
    const xcb_keycode_t minimum = xcb_get_setup(x11->get())->min_keycode;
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
    xcb_connection_t* connection = x11->get();
    const QList<quint16> variants = x11keys::lockVariants(grab.mask);
    QList<xcb_void_cookie_t> cookies;
    for (quint16 mask : variants) {
        cookies.append(xcb_grab_key_checked(connection, 1, x11->root(), mask, grab.keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    const auto check = xcb_get_input_focus(connection);
    if (!x11->reply<void>(check.sequence)) {
        for (const xcb_void_cookie_t& cookie : cookies)
            xcb_discard_reply(connection, cookie.sequence);
        ungrab(grab);
        x11->sync();
        return HotKeyRegistration::unavailable;
    }
    HotKeyRegistration result = HotKeyRegistration::registered;
    QList<quint16> granted;
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        // Answered already: the reply to the later request has arrived.
        const XcbReply<xcb_generic_error_t> error(xcb_request_check(connection, cookies[i]));
        if (!error)
            granted.append(variants[i]);
        else if (error->error_code == XCB_ACCESS)
            result = HotKeyRegistration::taken;
        else if (result == HotKeyRegistration::registered)
            result = HotKeyRegistration::unavailable;
    }
    if (result != HotKeyRegistration::registered) {
        for (quint16 mask : granted)
            xcb_ungrab_key(connection, grab.keycode, x11->root(), mask);
        x11->sync();
    }
    return result;
}

void X11GlobalHotKeys::Private::ungrab(const Grab& grab)
{
    if (!x11->isConnected())
        return;
    for (quint16 mask : x11keys::lockVariants(grab.mask))
        xcb_ungrab_key(x11->get(), grab.keycode, x11->root(), mask);
}

void X11GlobalHotKeys::Private::handleEvent(const xcb_generic_event_t& event)
{
    switch (event.response_type & ~0x80) {
    case XCB_KEY_PRESS:
        handleKeyPress(reinterpret_cast<const xcb_key_press_event_t*>(&event));
        break;
    case XCB_MAPPING_NOTIFY:
        keysyms.clear();
        break;
    default:
        break; // errors of ungrabs and everything else
    }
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
    d->x11 = std::make_unique<X11Connection>(display);
    d->x11->watchEvents([this](const xcb_generic_event_t& event) { d->handleEvent(event); },
                        [this] { d->grabs.clear(); }); // the server went away
}

X11GlobalHotKeys::~X11GlobalHotKeys() = default;

bool X11GlobalHotKeys::isAvailable() const
{
    return d->x11->isConnected();
}

HotKeyRegistration X11GlobalHotKeys::registerHotKey(quint32 id, Qt::Key key,
                                                    Qt::KeyboardModifiers modifiers)
{
    unregisterHotKey(id);
    if (!d->x11->isConnected())
        return HotKeyRegistration::unavailable;
    const std::optional<quint32> keysym = x11keys::keysymForKey(key);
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
    d->x11->sync();
    d->grabs.erase(it);
}

void X11GlobalHotKeys::unregisterAll()
{
    if (d->grabs.isEmpty())
        return;
    for (const Grab& grab : std::as_const(d->grabs))
        d->ungrab(grab);
    d->x11->sync();
    d->grabs.clear();
}

} // namespace pinwell::platform
