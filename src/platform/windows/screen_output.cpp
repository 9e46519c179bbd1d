/*
 * Shows code page 932 text on a console by turning it into UTF-16 for WriteConsoleW.
 * StartScreenText finds out whether standard output is a console, and ScreenTextOn reports the
 * answer. WriteScreenText passes its bytes through one shared ScreenCharacters, whose state lasts
 * between calls, so FinishScreenText has to follow the last write to put out what is still held.
 */
#include <windows.h>

#include "platform/exit_status.h"
#include "platform/screen_text.h"
#include "platform/windows/console_text.h"

namespace yubin::platform {
namespace {

constexpr std::size_t kPiece = 4096;

struct Screen {
  bool on = false;
  ScreenCharacters characters;
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

int WriteToConsole(const wchar_t* wide, std::size_t size) {
  HANDLE console = ::GetStdHandle(STD_OUTPUT_HANDLE);
  while (size > 0) {
    DWORD n = 0;
    if (!::WriteConsoleW(console, wide, static_cast<DWORD>(size), &n, nullptr)) {
      return static_cast<int>(::GetLastError());
    }
    // A success that takes nothing would otherwise repeat this loop for ever.
    if (n == 0) return kErrorShortWrite;
    wide += n;
    size -= n;
  }
  return 0;
}

int WriteCharacters(const char* chars, std::size_t size) {
  wchar_t wide[kPiece + 1];
  return WriteToConsole(wide, ConsoleCharacters(chars, size, wide));
}

}  // namespace

std::size_t ConsoleCharacters(const char* chars, std::size_t size, wchar_t* wide) {
  // MultiByteToWideChar treats a zero length as an error, so empty input ends here.
  if (size == 0) return 0;
  int units =
      ::MultiByteToWideChar(932, 0, chars, static_cast<int>(size), wide, static_cast<int>(size));
  return units > 0 ? static_cast<std::size_t>(units) : 0;
}

// Redirected output (a file, a pipe) has no console mode and stays bytes.
void StartScreenText() {
  DWORD mode = 0;
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  TheScreen().on =
      output != nullptr && output != INVALID_HANDLE_VALUE && ::GetConsoleMode(output, &mode) != 0;
}

bool ScreenTextOn() { return TheScreen().on; }

int WriteScreenText(const char* bytes, std::size_t size, std::size_t& written) {
  Screen& screen = TheScreen();
  written = 0;
  char chars[kPiece + 1];
  while (written < size) {
    std::size_t piece = size - written < kPiece ? size - written : kPiece;
    std::size_t count = screen.characters.Take(bytes + written, piece, chars);
    if (int error = WriteCharacters(chars, count)) return error;
    // Counts input bytes, not characters shown: 5000 bytes go as 4096 and 904, and an error in the
    // second piece leaves written at 4096.
    written += piece;
  }
  return 0;
}

int FinishScreenText() {
  char chars[1];
  return WriteCharacters(chars, TheScreen().characters.Finish(chars));
}

}  // namespace yubin::platform
