#include "platform/screen_text.h"

#include <unistd.h>

#include "platform/posix/code_page.h"
#include "platform/std_output.h"

namespace yubin::platform {
namespace {

bool& ScreenOn() {
  static bool on = false;
  return on;
}

}  // namespace

// The terminal reads the locale's set, which the host's code page was opened for just
// before.
void StartScreenText() { ScreenOn() = ::isatty(STDOUT_FILENO) != 0 && HostCodePage().IsOpen(); }

bool ScreenTextOn() { return ScreenOn(); }

int WriteScreenCharacters(const char* chars, std::size_t size) {
  return HostCodePage().TerminalCharacters(chars, size, [](const char* bytes, std::size_t count) {
    return WriteStandardStream(false, bytes, count);
  });
}

}  // namespace yubin::platform
