/*
 * Settles at the start whether output needs conversion for a terminal, and keeps that answer with
 * the converter that later writes use.
 */
#include "platform/screen_text.h"

#include <unistd.h>

#include "platform/posix/locale_text.h"
#include "platform/std_output.h"

namespace yubin::platform {
namespace {

struct Screen {
  bool on = false;
  LocaleText text;
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

}  // namespace

void StartScreenText() {
  Screen& screen = TheScreen();
  // isatty comes first, so for a pipe or file the converter is not opened.
  screen.on = ::isatty(STDOUT_FILENO) != 0 && screen.text.Open(EnvironmentCodeset());
}

bool ScreenTextOn() { return TheScreen().on; }

int WriteScreenCharacters(const char* chars, std::size_t size) {
  return TheScreen().text.Convert(chars, size, [](const char* bytes, std::size_t count) {
    return WriteStandardStream(false, bytes, count);
  });
}

}  // namespace yubin::platform
