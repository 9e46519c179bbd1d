#include "platform/std_output.h"

#include <windows.h>

#include "platform/exit_status.h"
#include "platform/windows/no_wait_pipe.h"

namespace yubin::platform {

// Writes straight to the standard handle, under the C runtime, so bytes go out exactly as
// given. A missing handle (standard output closed by the caller) fails as an invalid one.
int WriteStandardStream(bool toError, const char* bytes, std::size_t size) {
  HANDLE stream = ::GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  NoWaitPause pause;
  while (size > 0) {
    DWORD piece = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD n = 0;
    if (!::WriteFile(stream, bytes, piece, &n, nullptr)) return static_cast<int>(::GetLastError());
    // A pipe whose reader is slow may take part of a write; the rest follows, and only a
    // write that takes nothing ends it, unless the pipe is in no-wait mode and full.
    if (n == 0) {
      if (!IsNoWaitPipe(stream)) return kErrorShortWrite;
      pause.Wait();
      continue;
    }
    pause.Moved();
    bytes += n;
    size -= n;
  }
  return 0;
}

}  // namespace yubin::platform
