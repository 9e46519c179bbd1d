/*
 * Puts characters on the console as UTF-16, once StartScreenText has found that standard output is
 * one. The answer is false until then, and WriteScreenCharacters does not look at it, so the
 * choice between screen text and plain bytes lies with the caller.
 */
#include "platform/screen_text.h"

#include <windows.h>

#include "platform/exit_status.h"
#include "platform/windows/code_page.h"

namespace yubin::platform {
namespace {

bool& ScreenOn() {
  static bool on = false;
  return on;
}

int WriteToConsole(const wchar_t* wide, std::size_t size) {
  HANDLE console = ::GetStdHandle(STD_OUTPUT_HANDLE);
  while (size > 0) {
    DWORD n = 0;
    if (!::WriteConsoleW(console, wide, static_cast<DWORD>(size), &n, nullptr)) {
      return static_cast<int>(::GetLastError());
    }
    if (n == 0) return kErrorShortWrite;
    wide += n;
    size -= n;
  }
  return 0;
}

}  // namespace

// Redirected output (a file, a pipe) has no console mode and stays bytes.
void StartScreenText() {
  DWORD mode = 0;
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ScreenOn() =
      output != nullptr && output != INVALID_HANDLE_VALUE && ::GetConsoleMode(output, &mode) != 0;
}

bool ScreenTextOn() { return ScreenOn(); }

int WriteScreenCharacters(const char* chars, std::size_t size) {
  // The caller keeps size within this array, since nothing here checks or splits it.
  wchar_t wide[kScreenPiece + 1];
  return WriteToConsole(wide, ConsoleCharacters(chars, size, wide));
}

}  // namespace yubin::platform
