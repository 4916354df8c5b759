#pragma once

#include <QDeadlineTimer>
#include <chrono>
#include <cstdlib>
#include <xcb/xcb.h>

namespace pinwell::platform {

// How long any one round trip to the X server may take before the caller gives up on it.
constexpr auto xcbRoundTripLimit = std::chrono::milliseconds(250);

// Frees what xcb hands out (replies, errors, events) when held in a std::unique_ptr.
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};

// Waits for the reply to request `sequence`, at most until `deadline`, polling the connection so
// that a hung X server can never block the caller for longer. Events read on the way stay
// queued inside xcb. Answers the reply (the caller frees it), or null on an error reply, a
// broken connection or when the deadline passes (the late reply is then discarded).
void* waitForXcbReply(xcb_connection_t* connection, unsigned int sequence,
                      const QDeadlineTimer& deadline);

} // namespace pinwell::platform
