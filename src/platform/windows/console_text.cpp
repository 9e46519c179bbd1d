/*
 * Converts code page 932 output to UTF-16 in a single call; empty input and a failed conversion
 * both give 0.
 */
#include "platform/windows/console_text.h"

#include <windows.h>

namespace yubin::platform {

std::size_t ConsoleCharacters(const char* chars, std::size_t size, wchar_t* wide) {
  if (size == 0) return 0;
  int units =
      ::MultiByteToWideChar(932, 0, chars, static_cast<int>(size), wide, static_cast<int>(size));
  return units > 0 ? static_cast<std::size_t>(units) : 0;
}

}  // namespace yubin::platform
