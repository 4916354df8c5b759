/*
 * Opens its own connection to a desktop's X server, maps a white window at the bottom of the
 * stack, and on request drains the button presses that have arrived there into a growing list.
 */
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <cstdlib>
#include <xcb/xcb.h>

namespace pinwell::e2e {

// A window under the pill that records the presses it receives, as a browser tab would.
class WindowBelow {
public:
    explicit WindowBelow(const QString& display, uint16_t height = 400)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // Values follow the order of their mask bits, lowest first; the 1 is override-redirect,
        // which keeps a window manager from framing or placing the window.
        const uint32_t values[] = {screen->white_pixel, 1, XCB_EVENT_MASK_BUTTON_PRESS};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1920,
                          height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(m_connection, m_window);
        const uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(m_connection, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        // Waiting for this reply flushes the requests above and returns only after the server has
        // processed them.
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~WindowBelow() { xcb_disconnect(m_connection); }

    // Never blocks and never clears the list: after presses at A, then B, a later call still
    // returns both.
    QList<QPoint> presses()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The top bit marks events sent by another client; without the mask those presses
            // would be missed.
            if ((event->response_type & ~0x80) == XCB_BUTTON_PRESS) {
                const auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
                m_presses.append(QPoint(press->root_x, press->root_y));
            }
            std::free(event);
        }
        return m_presses;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window = XCB_NONE;
    QList<QPoint> m_presses;
};

} // namespace pinwell::e2e
