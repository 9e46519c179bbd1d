#include "platform/screen_text.h"

#include <langinfo.h>
#include <locale.h>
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

// The locale is read from the environment into a locale object of its own: the process's
// global locale, which the C library's character functions follow, stays "C".
void StartScreenText() {
  Screen& screen = TheScreen();
  screen.on = false;
  if (::isatty(STDOUT_FILENO) == 0) return;
  locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return;
  screen.on = screen.text.Open(::nl_langinfo_l(CODESET, locale));
  ::freelocale(locale);
}

bool ScreenTextOn() { return TheScreen().on; }

int WriteScreenCharacters(const char* chars, std::size_t size) {
  return TheScreen().text.Convert(chars, size, [](const char* bytes, std::size_t count) {
    return WriteStandardStream(false, bytes, count);
  });
}

}  // namespace yubin::platform
