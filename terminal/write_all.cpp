/*
 * Both overloads run one retry loop, so a substituted write function meets the same handling of
 * signals, full descriptors and short writes as write(2).
 */
#include "write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace textwin::detail {

namespace {

template <typename Write>
bool write_all_through(Write write_function, int fd, const char *data, size_t length) {
    while (length > 0) {
        const ssize_t written = write_function(fd, data, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            // The result is not needed: after readiness, a signal or an error, the next write
            // decides.
            poll(&ready, 1, -1);
            continue;
        }
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (written <= 0) {
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool write_all(int fd, const char *data, size_t length) {
    return write_all_through(::write, fd, data, length);
}

bool write_all(int fd, const char *data, size_t length, WriteFunction write_function) {
    return write_all_through(write_function, fd, data, length);
}

} // namespace textwin::detail
