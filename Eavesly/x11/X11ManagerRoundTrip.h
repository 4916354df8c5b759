#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>
#include <xcb/xcb.h>

namespace eavesly::detail {

// Learns when the window manager has handled every event the server sent it so far: it asks the
// manager for the frame extents of a window of its own that is never mapped, and the manager,
// which handles events in order, answers by setting them on that window. On a busy machine that
// can take much longer than the program would guess. Not every manager answers (fluxbox does
// not, though it lists the request as supported): a manager counts as answering once it has.
class X11ManagerRoundTrip final : public QAbstractNativeEventFilter {
public:
    X11ManagerRoundTrip() = default;
    ~X11ManagerRoundTrip() override;
    X11ManagerRoundTrip(const X11ManagerRoundTrip&) = delete;
    X11ManagerRoundTrip& operator=(const X11ManagerRoundTrip&) = delete;

    // Asks, only to learn whether the running manager answers.
    void probe() { ask(); }
    // Asks, and calls `answered` once the manager answered (a later ask replaces an unanswered
    // one). False, and `answered` is never called, unless the running manager has answered
    // before; it is asked all the same, so that the next time is known.
    bool start(std::function<void()> answered);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The running manager's check window, or none when no manager runs or there is no X.
    xcb_window_t ask();
    void stopFiltering();
    void dropWindow();

    // The window of the question not yet answered.
    xcb_window_t m_window = XCB_WINDOW_NONE;
    // The manager asked last, and the last one that answered.
    xcb_window_t m_askedManager = XCB_WINDOW_NONE;
    xcb_window_t m_answeringManager = XCB_WINDOW_NONE;
    std::function<void()> m_answered;
    bool m_filtering = false;
};

} // namespace eavesly::detail
