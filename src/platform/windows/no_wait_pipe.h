// A standard stream that the parent process put in no-wait mode (PIPE_NOWAIT): a write to
// its full pipe takes no byte, and a read of its empty pipe fails with ERROR_NO_DATA, where
// a pipe in the usual mode would wait. Windows has no call that waits on such a pipe, so the
// stream is tried again after a short sleep, as POSIX waits with poll on a non-blocking
// descriptor; its mode, which it shares with the parent, stays as it is.
#pragma once

#include <windows.h>

namespace yubin::platform {

// True when `handle` is a pipe in no-wait mode.
bool IsNoWaitPipe(HANDLE handle);

// The sleeps between tries: 1 ms at first, growing to kLongest while nothing moves, so that
// a peer that comes back soon is served soon, and one that is long away costs little.
class NoWaitPause {
 public:
  void Wait();
  void Moved() { milliseconds_ = 1; }

 private:
  static constexpr DWORD kLongest = 8;
  DWORD milliseconds_ = 1;
};

}  // namespace yubin::platform
