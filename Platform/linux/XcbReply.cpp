#include "Platform/linux/XcbReply.h"

#include <cstdlib>
#include <xcb/xcbext.h>
#include <poll.h>

namespace pinwell::platform {

void* waitForXcbReply(xcb_connection_t* connection, unsigned int sequence,
                      const QDeadlineTimer& deadline)
{
    xcb_flush(connection);
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection, sequence, &reply, &error)) {
            std::free(error);
            return reply;
        }
        if (xcb_connection_has_error(connection))
            return nullptr;
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0) {
            xcb_discard_reply(connection, sequence);
            return nullptr;
        }
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&fd, 1, int(qMax<qint64>(remaining, 1)));
    }
}

} // namespace pinwell::platform
