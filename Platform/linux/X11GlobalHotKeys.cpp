/*
 * Turns X key grabs into `pressed` signals, with a reader thread taking events off the connection
 * while callers register, hold and release from another thread. A registration goes from key to
 * keysym to keycode to grab, and its entry in `grabs` lets the reader turn a press back into an
 * id. `mutex` guards the tables and `heldUntil`, and is not kept across a round trip, so the
 * reader can go on meanwhile. A caller waiting for a reply may read events into xcb's queue, where
 * poll does not see them; hence `wakeReader`.
 */
#include "X11GlobalHotKeys.h"

#include "Platform/ThreadHandOff.h"
#include "Platform/linux/X11KeyMapping.h"
#include "Platform/x11/X11Connection.h"

#include <QHash>
#include <QSet>
#include <atomic>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace pinwell::platform {

namespace {

using HoldClock = std::chrono::steady_clock;

// A key combination as the server knows it. The mask carries no lock bits; `grab` and `ungrab` add
// them through `lockVariants`, so one entry stands for four server grabs.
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

    void startReading();
    void stopReading();
    void read();
    // How long the reader may sleep: until the hold's limit, or without end.
    int pollTimeout();
    void handleEvent(const xcb_generic_event_t& event);
    void handleKeyPress(const xcb_key_press_event_t* event);
    void endHoldLocked();
    // Wakes the reader: it looks at the hold's limit again and at events another thread read.
    void wakeReader() const;

    X11GlobalHotKeys* q;
    std::unique_ptr<X11Connection> x11;
    int wake = -1;
    std::atomic<bool> stopping{false};
    std::thread reader;

    // Shared with the reader.
    mutable std::mutex mutex;
    QHash<quint32, Grab> grabs;
    // Ids whose press keeps the keyboard frozen. Kept apart from `grabs`, so the setting can be
    // made before a registration and outlasts an unregistration.
    QSet<quint32> holding;
    std::vector<xcb_keysym_t> keysyms; // empty until read; read again after a mapping change
    int keysymsPerKeycode = 0;
    // Set while the keyboard is held. It is on the steady clock, so setting the wall clock neither
    // shortens nor lengthens a hold.
    std::optional<HoldClock::time_point> heldUntil;
};

bool X11GlobalHotKeys::Private::readKeyboardMapping()
{
    {
        std::lock_guard lock(mutex);
        if (!keysyms.empty())
            return true;
    }
    const xcb_setup_t* setup = xcb_get_setup(x11->get());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto cookie = xcb_get_keyboard_mapping(x11->get(), setup->min_keycode, uint8_t(count));
    const auto reply = x11->reply<xcb_get_keyboard_mapping_reply_t>(cookie.sequence);
    wakeReader();
    if (!reply)
        return false;
    const xcb_keysym_t* first = xcb_get_keyboard_mapping_keysyms(reply.get());
    std::lock_guard lock(mutex);
    keysyms.assign(first, first + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    keysymsPerKeycode = reply->keysyms_per_keycode;
    return !keysyms.empty() && keysymsPerKeycode > 0;
}

std::optional<xcb_keycode_t> X11GlobalHotKeys::Private::keycodeFor(quint32 keysym)
{
    if (!readKeyboardMapping())
        return std::nullopt;
    const xcb_keycode_t minimum = xcb_get_setup(x11->get())->min_keycode;
    std::lock_guard lock(mutex);
    // The list has `keysymsPerKeycode` symbols for each keycode in turn, so dividing the index
    // gives the key: with minimum 8 and 7 symbols each, index 212 gives 8 + 30 = 38. The first
    // match wins, whatever its column. If the mapping was cleared since the check above, nothing
    // is found.
    for (size_t i = 0; i < keysyms.size(); ++i) {
        if (keysyms[i] == keysym)
            return xcb_keycode_t(minimum + i / size_t(keysymsPerKeycode));
    }
    return std::nullopt;
}

// Grabs every lock variant, then learns from one round trip which grabs the server refused.
// A refused grab releases the variants that were granted. The grabs freeze the keyboard at the
// press: the reader lets it go, or holds it for the program.
HotKeyRegistration X11GlobalHotKeys::Private::grab(const Grab& grab)
{
    xcb_connection_t* connection = x11->get();
    const QList<quint16> variants = x11keys::lockVariants(grab.mask);
    QList<xcb_void_cookie_t> cookies;
    for (quint16 mask : variants) {
        cookies.append(xcb_grab_key_checked(connection, 1, x11->root(), mask, grab.keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC));
    }
    // The server handles requests in order, so a reply to this one shows that the grabs before it
    // have been dealt with, and one wait covers all variants.
    const auto check = xcb_get_input_focus(connection);
    const bool answered = x11->reply<void>(check.sequence) != nullptr;
    wakeReader();
    if (!answered) {
        // The results will not be asked for any more, so xcb is told to drop them. The server may
        // still grant some of the grabs, so all variants are ungrabbed.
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
        // `taken` outranks `unavailable`: it overwrites an earlier error of another kind, and a
        // later one does not replace it.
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
        wakeReader();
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

void X11GlobalHotKeys::Private::wakeReader() const
{
    if (wake < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
}

void X11GlobalHotKeys::Private::startReading()
{
    wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0)
        return;
    reader = std::thread([this] { read(); });
}

void X11GlobalHotKeys::Private::stopReading()
{
    // The flag is set before the wake, so the woken reader sees it. The descriptor is closed only
    // after the join, as the reader polls it until then.
    stopping = true;
    wakeReader();
    if (reader.joinable())
        reader.join();
    if (wake >= 0)
        ::close(wake);
    wake = -1;
}

int X11GlobalHotKeys::Private::pollTimeout()
{
    std::lock_guard lock(mutex);
    if (!heldUntil)
        return -1;
    // Rounded up: with 0.4 ms left, rounding down would give 0 and make the reader spin until the
    // limit. A limit already past is clamped to 0, as a negative timeout would make poll wait
    // without end.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*heldUntil - HoldClock::now());
    return int(std::max<qint64>(left.count(), 0));
}

void X11GlobalHotKeys::Private::read()
{
    xcb_connection_t* connection = x11->get();
    while (!stopping) {
        pollfd fds[] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {wake, POLLIN, 0}};
        ::poll(fds, 2, pollTimeout());
        uint64_t woken = 0;
        // Drained before the shared state is looked at: a wake that comes later stays in the
        // eventfd and ends the next poll at once. The descriptor is non-blocking, so this also
        // returns when there was no wake.
        [[maybe_unused]] const auto drained = ::read(wake, &woken, sizeof woken);
        {
            std::lock_guard lock(mutex);
            if (heldUntil && HoldClock::now() >= *heldUntil)
                endHoldLocked();
        }
        while (auto* event = xcb_poll_for_event(connection)) {
            handleEvent(*event);
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) {
            // The server went away, and with it every grab.
            postTo(q, [this] {
                std::lock_guard lock(mutex);
                grabs.clear();
                heldUntil.reset();
            });
            return;
        }
    }
}

void X11GlobalHotKeys::Private::handleEvent(const xcb_generic_event_t& event)
{
    // Masks out the bit that marks events sent by another client, so 0x82 and 0x02 both count as a
    // key press.
    switch (event.response_type & ~0x80) {
    case XCB_KEY_PRESS:
        handleKeyPress(reinterpret_cast<const xcb_key_press_event_t*>(&event));
        break;
    case XCB_MAPPING_NOTIFY: {
        std::lock_guard lock(mutex);
        keysyms.clear();
        break;
    }
    default:
        break; // errors of ungrabs and everything else
    }
}

void X11GlobalHotKeys::Private::handleKeyPress(const xcb_key_press_event_t* event)
{
    const quint16 mask = x11keys::withoutLocks(event->state);
    std::optional<quint32> id;
    bool holds = false;
    {
        std::lock_guard lock(mutex);
        for (auto it = grabs.cbegin(); it != grabs.cend(); ++it) {
            if (it->keycode == event->detail && it->mask == mask) {
                id = it.key();
                break;
            }
        }
        holds = id && holding.contains(*id);
        // The press has already frozen the keyboard, so a hold only needs its limit noted. This
        // comes before the press is posted, so a handler that calls `hold` within the limit finds
        // it held and makes no second grab.
        if (holds)
            heldUntil = HoldClock::now() + KeyboardHold::limit;
    }
    // Also done for a press that matches no entry, such as one whose hot key was unregistered
    // meanwhile: without it the keyboard would stay frozen.
    if (!holds) {
        xcb_allow_events(x11->get(), XCB_ALLOW_ASYNC_KEYBOARD, event->time);
        xcb_flush(x11->get());
    }
    if (id)
        postTo(q, [owner = q, pressed = *id] { emit owner->pressed(pressed); });
}

// Both callers, the reader at the limit and `release`, have `mutex` locked, so only one of them
// ends a given hold.
void X11GlobalHotKeys::Private::endHoldLocked()
{
    heldUntil.reset();
    // Ends the hot key's grab as well as a hold's: the frozen keys go to the focused window.
    xcb_ungrab_keyboard(x11->get(), XCB_CURRENT_TIME);
    xcb_flush(x11->get());
}

X11GlobalHotKeys::X11GlobalHotKeys(QObject* parent) : X11GlobalHotKeys(QByteArray(), parent)
{
}

X11GlobalHotKeys::X11GlobalHotKeys(const QByteArray& display, QObject* parent)
    : GlobalHotKeys(parent), d(std::make_unique<Private>(this))
{
    d->x11 = std::make_unique<X11Connection>(display);
    if (d->x11->isConnected())
        d->startReading();
}

X11GlobalHotKeys::~X11GlobalHotKeys()
{
    // The reader must end before `d` goes, since it uses the connection and the mutex in it.
    d->stopReading();
}

bool X11GlobalHotKeys::isAvailable() const
{
    return d->x11->isConnected();
}

HotKeyRegistration X11GlobalHotKeys::registerHotKey(quint32 id, Qt::Key key,
                                                    Qt::KeyboardModifiers modifiers)
{
    // Registering an id again replaces its combination; the old one is given up even if the new
    // one is then refused.
    unregisterHotKey(id);
    if (!d->x11->isConnected())
        return HotKeyRegistration::unavailable;
    const std::optional<quint32> keysym = x11keys::keysymForKey(key);
    const std::optional<xcb_keycode_t> keycode = keysym ? d->keycodeFor(*keysym) : std::nullopt;
    if (!keycode)
        return HotKeyRegistration::unavailable;
    const Grab grab{*keycode, x11keys::modifierMask(modifiers)};
    {
        std::lock_guard lock(d->mutex);
        // The server lets a client repeat its own grab, so it would not report this clash.
        for (const Grab& held : std::as_const(d->grabs)) {
            if (held.keycode == grab.keycode && held.mask == grab.mask)
                return HotKeyRegistration::taken; // by another of our own ids
        }
    }
    const HotKeyRegistration result = d->grab(grab);
    if (result == HotKeyRegistration::registered) {
        std::lock_guard lock(d->mutex);
        d->grabs.insert(id, grab);
    }
    return result;
}

void X11GlobalHotKeys::unregisterHotKey(quint32 id)
{
    Grab grab;
    {
        std::lock_guard lock(d->mutex);
        const auto it = d->grabs.constFind(id);
        if (it == d->grabs.cend())
            return;
        // Taken out of the table before the server is asked, so a press the reader has yet to
        // handle is no longer reported. The lock is dropped before `sync`.
        grab = *it;
        d->grabs.erase(it);
    }
    d->ungrab(grab);
    d->x11->sync();
    d->wakeReader();
}

void X11GlobalHotKeys::unregisterAll()
{
    QHash<quint32, Grab> grabs;
    {
        std::lock_guard lock(d->mutex);
        grabs = std::exchange(d->grabs, {});
    }
    if (grabs.isEmpty())
        return;
    for (const Grab& grab : std::as_const(grabs))
        d->ungrab(grab);
    d->x11->sync();
    d->wakeReader();
}

void X11GlobalHotKeys::setHoldsKeys(quint32 id, bool holds)
{
    std::lock_guard lock(d->mutex);
    if (holds)
        d->holding.insert(id);
    else
        d->holding.remove(id);
}

bool X11GlobalHotKeys::hold()
{
    if (!d->x11->isConnected())
        return false;
    if (isHolding())
        return true;
    xcb_connection_t* connection = d->x11->get();
    const auto cookie = xcb_grab_keyboard(connection, 0, d->x11->root(), XCB_CURRENT_TIME,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC);
    const auto reply = d->x11->reply<xcb_grab_keyboard_reply_t>(cookie.sequence);
    if (!reply || reply->status != XCB_GRAB_STATUS_SUCCESS) {
        d->wakeReader();
        return false;
    }
    {
        std::lock_guard lock(d->mutex);
        d->heldUntil = HoldClock::now() + KeyboardHold::limit;
    }
    // The reader may be asleep without end; waking it makes it take up the new limit.
    d->wakeReader();
    return true;
}

void X11GlobalHotKeys::release()
{
    {
        std::lock_guard lock(d->mutex);
        // A hold that the reader has ended at its limit is gone already, so a late release sends
        // nothing.
        if (!d->heldUntil)
            return;
        d->endHoldLocked();
    }
    d->wakeReader();
}

bool X11GlobalHotKeys::isHolding() const
{
    std::lock_guard lock(d->mutex);
    return d->heldUntil.has_value();
}

} // namespace pinwell::platform
