#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>
#include <xcb/xcb.h>

namespace eavesly::detail {

// Learns when the window manager has handled every event the server sent it so far: it asks the
// manager for the frame extents of a window of its own that is never mapped, and the manager,
// which handles events in order, answers by setting them on that window. On a busy machine that
// can take much longer than the program would guess.
class X11ManagerRoundTrip final : public QAbstractNativeEventFilter {
public:
    X11ManagerRoundTrip() = default;
    ~X11ManagerRoundTrip() override;
    X11ManagerRoundTrip(const X11ManagerRoundTrip&) = delete;
    X11ManagerRoundTrip& operator=(const X11ManagerRoundTrip&) = delete;

    // Asks, and calls `answered` once the manager answered (a later ask replaces an unanswered
    // one). False, and `answered` is never called, when no manager runs that answers this
    // request.
    bool start(std::function<void()> answered);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void stopFiltering();

    xcb_window_t m_window = XCB_WINDOW_NONE;
    std::function<void()> m_answered;
    bool m_filtering = false;
};

} // namespace eavesly::detail
