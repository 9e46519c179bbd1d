#include "platform/std_output.h"

#include <cstdint>

#include "platform/dos/dos_calls.h"
#include "platform/exit_status.h"

namespace yubin::platform {

// Handles 1 and 2. DOS takes fewer bytes than asked, naming no error, when the disk is full:
// the rest is asked for once more, and a write that takes nothing is the short write.
int WriteStandardStream(bool toError, const char* bytes, std::size_t size) {
  constexpr std::uint16_t kWriteFile = 0x4000;
  while (size > 0) {
    dos::Registers r;
    r.ax = kWriteFile;
    r.bx = toError ? 2 : 1;
    r.cx = static_cast<std::uint16_t>(size < 0xFFFF ? size : 0xFFFF);
    r.dx = dos::Offset(bytes);
    if (dos::Call(r)) return r.ax;
    if (r.ax == 0) return kErrorShortWrite;
    bytes += r.ax;
    size -= r.ax;
  }
  return 0;
}

}  // namespace yubin::platform
