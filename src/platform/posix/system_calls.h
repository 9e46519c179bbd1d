// The calls whose failure no test can bring about for real (a signal that cannot be set, a
// descriptor whose flags cannot be read or set, a closed standard descriptor that cannot be
// filled with /dev/null, a close or a poll that fails, a write that takes nothing and names
// no error), reached through one table so that unit tests can make them fail; the run
// itself only ever uses the system's own. And the wait for a descriptor that is not ready,
// shared by the reads and the writes.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>

namespace yubin::platform {

struct SystemCalls {
  int (*getDescriptorFlags)(int fd);         // fcntl F_GETFD
  int (*getStatusFlags)(int fd);             // fcntl F_GETFL
  int (*setStatusFlags)(int fd, int flags);  // fcntl F_SETFL
  int (*open)(const char* path, int flags);
  int (*dup2)(int from, int to);
  int (*ignoreSignal)(int signal);  // 0, or -1 with errno set
  int (*close)(int fd);
  ssize_t (*write)(int fd, const void* bytes, std::size_t size);
  int (*poll)(pollfd* fds, nfds_t count, int timeout);
};

// The table in use; tests put their own entries in and restore the system's after.
SystemCalls& Calls();
const SystemCalls& SystemsOwnCalls();

// Waits until `fd` is ready for `events` (poll's POLLIN or POLLOUT), or until it has an
// error or hang-up that the next read or write will report. Returns 0 or the error number.
int WaitUntilReady(int fd, short events);

}  // namespace yubin::platform
