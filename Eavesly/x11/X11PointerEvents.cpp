#include "X11PointerEvents.h"

#include "Platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <vector>
#include <xcb/xinput.h>

namespace eavesly::detail {

using pinwell::platform::applicationX11Connection;

namespace {

constexpr uint32_t leftButton = 1;

struct RawMask {
    xcb_input_event_mask_t head;
    uint32_t bits;
};

} // namespace

X11PointerEvents::X11PointerEvents()
{
    if (auto* connection = applicationX11Connection()) {
        const auto* extension = xcb_get_extension_data(connection, &xcb_input_id);
        if (extension && extension->present)
            m_opcode = extension->major_opcode;
    }
}

bool X11PointerEvents::isAvailable()
{
    return applicationX11Connection() != nullptr;
}

X11PointerEvents::~X11PointerEvents()
{
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::optional<int> X11PointerEvents::addListener(std::function<void()> onMove,
                                                 std::function<void()> onLeftPress)
{
    if (m_opcode < 0)
        return std::nullopt;
    if (m_listeners.empty() && !select(true))
        return std::nullopt;
    const int token = m_nextToken++;
    m_listeners[token] = {std::move(onMove), std::move(onLeftPress)};
    return token;
}

void X11PointerEvents::removeListener(int token)
{
    if (m_listeners.erase(token) && m_listeners.empty())
        select(false);
}

bool X11PointerEvents::select(bool on)
{
    auto* connection = applicationX11Connection();
    auto* app = QCoreApplication::instance();
    if (!connection || !app)
        return false;
    // The master pointer reports every slave's events once (mouse, touchpad, XTest).
    RawMask mask{
        {XCB_INPUT_DEVICE_ALL_MASTER, 1},
        on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS)
           : 0u};
    // On every X screen: the pointer moves on one root at a time.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it))
        xcb_input_xi_select_events(connection, it.data->root, 1, &mask.head);
    xcb_flush(connection);
    if (on && !m_filtering)
        app->installNativeEventFilter(this);
    else if (!on && m_filtering)
        app->removeNativeEventFilter(this);
    m_filtering = on;
    return true;
}

bool X11PointerEvents::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & ~0x80;
    // Warped pointers (xdotool, remote desktops) make no raw events; they cross and move over
    // the program's own windows like any pointer, and the core events say so. None says so while
    // the window is off the screen (a window manager lets it go, and it is mapped again on its
    // own): once it is back, where the pointer went meanwhile counts as a move.
    if (type == XCB_MOTION_NOTIFY || type == XCB_ENTER_NOTIFY || type == XCB_LEAVE_NOTIFY ||
        type == XCB_MAP_NOTIFY) {
        dispatch(false);
        return false;
    }
    if (type != XCB_GE_GENERIC)
        return false;
    auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
    if (generic->extension != m_opcode)
        return false;
    if (generic->event_type == XCB_INPUT_RAW_MOTION || generic->event_type == XCB_INPUT_MOTION ||
        generic->event_type == XCB_INPUT_ENTER || generic->event_type == XCB_INPUT_LEAVE) {
        dispatch(false);
    } else if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
        auto* press = reinterpret_cast<xcb_input_raw_button_press_event_t*>(event);
        if (press->detail == leftButton)
            dispatch(true);
    }
    return false;
}

void X11PointerEvents::dispatch(bool press)
{
    // A callback may add or remove listeners: call only those still listening.
    std::vector<int> tokens;
    for (const auto& entry : m_listeners)
        tokens.push_back(entry.first);
    for (int token : tokens) {
        auto it = m_listeners.find(token);
        if (it == m_listeners.end())
            continue;
        const auto callback = press ? it->second.onLeftPress : it->second.onMove;
        if (callback)
            callback();
    }
}

} // namespace eavesly::detail
