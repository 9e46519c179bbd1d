#include "platform/std_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/exit_status.h"
#include "platform/posix/system_calls.h"

namespace yubin::platform {

// Writes until every byte is taken: a write that a signal (a stop and continue) or a full
// pipe cuts short goes on with the rest, and a non-blocking descriptor, whose flags belong
// to every process that shares it, is waited on. Only a write that takes nothing ends it.
int WriteStandardStream(bool toError, const char* bytes, std::size_t size) {
  std::size_t written = 0;
  int fd = toError ? STDERR_FILENO : STDOUT_FILENO;
  while (written < size) {
    ssize_t n = Calls().write(fd, bytes + written, size - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n == 0) {
      return kErrorShortWrite;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (int error = WaitUntilReady(fd, POLLOUT)) return error;
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

}  // namespace yubin::platform
