#include "Platform/linux/X11IdleTime.h"
#include "Platform/linux/XcbReply.h"

#include <QDeadlineTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace pinwell::platform {

X11IdleTime::X11IdleTime(const QByteArray& display)
{
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
    if (name.isEmpty())
        return;
    int screenNumber = 0;
    m_connection = xcb_connect(name.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return;
    m_root = screens.data->root;
    m_available = hasExtension();
}

X11IdleTime::~X11IdleTime()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<double> X11IdleTime::idleSeconds() const
{
    if (!m_available)
        return std::nullopt;
    const xcb_screensaver_query_info_cookie_t cookie =
        xcb_screensaver_query_info(m_connection, m_root);
    std::unique_ptr<xcb_screensaver_query_info_reply_t, XcbFree> reply(
        static_cast<xcb_screensaver_query_info_reply_t*>(waitForReply(cookie.sequence)));
    if (!reply)
        return std::nullopt;
    return reply->ms_since_user_input / 1000.0;
}

// Asks for the extension with a bounded wait first: xcb's own extension lookup, which the
// extension's requests go through, waits for the server without a limit.
bool X11IdleTime::hasExtension() const
{
    static constexpr char name[] = "MIT-SCREEN-SAVER";
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(m_connection, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_query_extension_reply_t, XcbFree> reply(
        static_cast<xcb_query_extension_reply_t*>(waitForReply(cookie.sequence)));
    if (!reply || !reply->present)
        return false;
    const xcb_query_extension_reply_t* known =
        xcb_get_extension_data(m_connection, &xcb_screensaver_id);
    return known && known->present;
}

void* X11IdleTime::waitForReply(unsigned int sequence) const
{
    return waitForXcbReply(m_connection, sequence, QDeadlineTimer(xcbRoundTripLimit));
}

} // namespace pinwell::platform
