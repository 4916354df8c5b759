/*
 * Asks the server's screen-saver extension for the idle time and listens for its state changes.
 * The constructor settles `m_available` once, and `idleSeconds` and `watchScreenSaverEnd` return
 * early when it is false, which keeps them from using extension data that is not there.
 */
#include "Platform/linux/X11IdleTime.h"

#include "Platform/x11/X11Connection.h"

#include <cstring>
#include <utility>
#include <xcb/screensaver.h>

namespace pinwell::platform {

X11IdleTime::X11IdleTime(const QByteArray& display)
    : m_x11(std::make_unique<X11Connection>(display))
{
    m_available = m_x11->isConnected() && hasExtension();
}

X11IdleTime::~X11IdleTime() = default;

std::optional<double> X11IdleTime::idleSeconds() const
{
    if (!m_available)
        return std::nullopt;
    const auto cookie = xcb_screensaver_query_info(m_x11->get(), m_x11->root());
    const auto reply = m_x11->reply<xcb_screensaver_query_info_reply_t>(cookie.sequence);
    if (!reply)
        return std::nullopt;
    return reply->ms_since_user_input / 1000.0;
}

void X11IdleTime::watchScreenSaverEnd(std::function<void()> ended)
{
    if (!m_available)
        return;
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(m_x11->get(), &xcb_screensaver_id);
    const uint8_t notify = extension->first_event + XCB_SCREENSAVER_NOTIFY;
    xcb_screensaver_select_input(m_x11->get(), m_x11->root(), XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    m_x11->watchEvents([this, notify, ended = std::move(ended)](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) != notify)
            return;
        const auto& change = reinterpret_cast<const xcb_screensaver_notify_event_t&>(event);
        const bool on =
            change.state == XCB_SCREENSAVER_STATE_ON || change.state == XCB_SCREENSAVER_STATE_CYCLE;
        // `m_saverOn` keeps the last state, so the sequence on, cycle, off calls `ended` once, at
        // the off; an off with no on before it calls nothing.
        if (std::exchange(m_saverOn, on) && !on && ended)
            ended();
    });
    // Selecting the events has no reply to wait for, so the request must be sent off here.
    xcb_flush(m_x11->get());
}

// Asks for the extension with a bounded wait first: xcb's own extension lookup, which the
// extension's requests go through, waits for the server without a limit.
bool X11IdleTime::hasExtension() const
{
    static constexpr char name[] = "MIT-SCREEN-SAVER";
    const auto cookie = xcb_query_extension(m_x11->get(), uint16_t(std::strlen(name)), name);
    const auto reply = m_x11->reply<xcb_query_extension_reply_t>(cookie.sequence);
    if (!reply || !reply->present)
        return false;
    // The server has just shown that it answers, and xcb caches this result, so later lookups on
    // the connection need no round trip.
    const xcb_query_extension_reply_t* known =
        xcb_get_extension_data(m_x11->get(), &xcb_screensaver_id);
    return known && known->present;
}

} // namespace pinwell::platform
