/*
 * Recognises no-wait pipes and paces the retries on them.
 */
#include "platform/windows/no_wait_pipe.h"

namespace yubin::platform {

bool IsNoWaitPipe(HANDLE handle) {
  DWORD state = 0;
  return ::GetFileType(handle) == FILE_TYPE_PIPE &&
         ::GetNamedPipeHandleStateW(handle, &state, nullptr, nullptr, nullptr, nullptr, 0) &&
         (state & PIPE_NOWAIT) != 0;
}

void NoWaitPause::Wait() {
  ::Sleep(milliseconds_);
  // The sleeps run 1, 2, 4, 8 ms, then stay at 8.
  if (milliseconds_ < kLongest) milliseconds_ *= 2;
}

}  // namespace yubin::platform
