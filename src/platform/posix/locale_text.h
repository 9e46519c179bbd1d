// The characters of the output in a terminal's own character set, through the C library's
// iconv: UTF-8 or EUC-JP, the sets whose terminals can show Japanese. The characters come
// checked by ScreenCharacters (screen_text.h); ASCII goes out unchanged, and a character the
// target set cannot hold becomes "?" per byte, never a dropped or stopped line.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string_view>

#include "platform/screen_text.h"

namespace yubin::platform {

class LocaleText {
 public:
  LocaleText() = default;
  LocaleText(const LocaleText&) = delete;
  LocaleText& operator=(const LocaleText&) = delete;
  ~LocaleText();

  // Opens the conversion to `codeset` (as nl_langinfo(CODESET) names it); false when the
  // set is none of the above or the C library cannot convert to it.
  bool Open(std::string_view codeset);

  // Converts the characters chars[0..size) and hands the result to `write` (a callable
  // taking (const char*, std::size_t) and returning 0 or an error number) in pieces of
  // at most kPiece bytes. Returns the first error `write` gave, or 0.
  static constexpr std::size_t kPiece = kScreenPiece;
  template <typename Write>
  int Convert(const char* chars, std::size_t size, Write&& write);

 private:
  // Converts from chars[0..size) into target[0..kPiece) what fits; advances both.
  void ConvertSome(const char*& chars, std::size_t& size, char*& target, std::size_t& room);

  iconv_t converter_ = nullptr;  // valid once `open_`
  bool open_ = false;
};

template <typename Write>
int LocaleText::Convert(const char* chars, std::size_t size, Write&& write) {
  char target[kPiece];
  while (size > 0) {
    char* end = target;
    std::size_t room = sizeof target;
    ConvertSome(chars, size, end, room);
    if (int error = write(target, static_cast<std::size_t>(end - target))) return error;
  }
  return 0;
}

}  // namespace yubin::platform
