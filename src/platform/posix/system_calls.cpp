/*
 * Puts thin wrappers over the system calls into a constant table and hands callers a writable
 * copy, so a replaced entry also takes effect inside WaitUntilReady.
 */
#include "platform/posix/system_calls.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace yubin::platform {
namespace {

int GetDescriptorFlags(int fd) { return ::fcntl(fd, F_GETFD); }
int GetStatusFlags(int fd) { return ::fcntl(fd, F_GETFL); }
int SetStatusFlags(int fd, int flags) { return ::fcntl(fd, F_SETFL, flags); }
int Open(const char* path, int flags) { return ::open(path, flags); }
int Dup2(int from, int to) { return ::dup2(from, to); }
// signal returns the old handler on success, so only SIG_ERR maps to -1.
int IgnoreSignal(int signal) { return ::signal(signal, SIG_IGN) == SIG_ERR ? -1 : 0; }
int Close(int fd) { return ::close(fd); }
ssize_t Write(int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); }
int Poll(pollfd* fds, nfds_t count, int timeout) { return ::poll(fds, count, timeout); }

// Entries fill SystemCalls by position, so the order must follow its fields.
constexpr SystemCalls kSystemsOwn{GetDescriptorFlags, GetStatusFlags, SetStatusFlags, Open, Dup2,
                                  IgnoreSignal,       Close,          Write,          Poll};

}  // namespace

SystemCalls& Calls() {
  static SystemCalls calls = kSystemsOwn;
  return calls;
}

const SystemCalls& SystemsOwnCalls() { return kSystemsOwn; }

int WaitUntilReady(int fd, short events) {
  pollfd wanted{fd, events, 0};
  // With timeout -1 the wait has no limit; EINTR polls again.
  while (Calls().poll(&wanted, 1, -1) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace yubin::platform
