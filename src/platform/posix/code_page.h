// Text between code page 932 and the locale's own character set, through the C library's
// iconv, when that set is UTF-8 or EUC-JP, the sets that can hold Japanese; the POSIX side
// of windows/code_page.h.
//
// Whole strings convert at the edges where the system hands text over or takes it back
// (the arguments and the environment at the start, file names at an open). A string
// converts only when it does so exactly: every character is valid, has its counterpart, and
// converts back to the very character it came from. Otherwise it stays as its bytes, so
// nothing is ever changed into something it did not say. Seven cells of JIS X 0208 (〜 and
// its kin) have two Unicode forms, the JIS one, which input methods and the C library's
// EUC-JP and Shift_JIS converters write, and the one code page 932 uses: under UTF-8 either
// form stands for the cell, and comes back as code page 932's.
//
// The characters of the output reach a terminal through TerminalCharacters. They come
// checked by ScreenCharacters (screen_text.h); ASCII goes out unchanged, and a character the
// target set cannot hold becomes "?" per byte, never a dropped or stopped line.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string_view>

namespace yubin::platform {

// The character set of the locale that the environment names (LC_ALL, then LC_CTYPE, then
// LANG), as nl_langinfo(CODESET) gives it; empty where there is no such locale. It is read
// into a locale object of its own: the process's global locale, which the C library's
// character functions follow, stays "C".
std::string_view EnvironmentCodeset();

// True when `codeset` (as nl_langinfo(CODESET) names it) is UTF-8 or EUC-JP.
bool HoldsJapanese(std::string_view codeset);

// True when `bytes` hold a byte from 0x80 up: without one a string is ASCII, the same in
// every set, and never converted.
inline bool HasNonAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

class CodePage {
 public:
  CodePage() = default;
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;
  ~CodePage() { Close(); }

  // Opens both directions for `codeset` (as nl_langinfo(CODESET) names it); false (and
  // closed) when the set is none of the above or a direction cannot be opened.
  bool Open(std::string_view codeset);
  void Close();
  bool IsOpen() const { return open_; }

  // Converts `text` in the locale's set to code page 932 into out[0..text.size()): a
  // converted string is never longer than its source. Returns the size, or kNotExact.
  std::size_t ToCodePage932(std::string_view text, char* out);
  // Converts code page 932 `bytes` to the locale's set into out[0..kMaxGrowth *
  // bytes.size()), with code page 932's forms of the seven cells. Returns the size, or
  // kNotExact.
  std::size_t FromCodePage932(std::string_view bytes, char* out);
  // Puts the JIS forms of the seven cells in place of code page 932's in text[0..size), a
  // result of FromCodePage932, and returns the new size, never larger. kNotExact where
  // there is no other form: the text holds none of them, or the set is not UTF-8.
  std::size_t WithJisForms(char* text, std::size_t size) const;

  // Converts the characters chars[0..size) of the output to the locale's set and hands the
  // result to `write` (a callable taking (const char*, std::size_t) and returning 0 or an
  // error number) in pieces of at most kPiece bytes. Returns the first error `write` gave,
  // or 0.
  static constexpr std::size_t kPiece = 4096;
  template <typename Write>
  int TerminalCharacters(const char* chars, std::size_t size, Write&& write);

  static constexpr std::size_t kNotExact = static_cast<std::size_t>(-1);
  // A half-width katakana takes one byte in code page 932 and three in UTF-8.
  static constexpr std::size_t kMaxGrowth = 3;

 private:
  // Converts source[0..size) with `forward` into out[0..room), checking that `back` gives
  // the source again, or with `bothForms` its characters with either form of the seven
  // cells. `runEnd` finds where a run of non-ASCII characters of the source ends.
  static std::size_t Convert(iconv_t forward, iconv_t back, bool bothForms, const char* source,
                             std::size_t size, char* out, std::size_t room,
                             std::size_t (*runEnd)(const char*, std::size_t, std::size_t));

  // Converts from chars[0..size) into target[0..kPiece) what fits; advances both.
  void ConvertSome(const char*& chars, std::size_t& size, char*& target, std::size_t& room);

  iconv_t toCodePage_ = nullptr;    // valid once `open_`
  iconv_t fromCodePage_ = nullptr;  // valid once `open_`
  bool open_ = false;
  bool unicode_ = false;  // the locale's set is UTF-8
};

template <typename Write>
int CodePage::TerminalCharacters(const char* chars, std::size_t size, Write&& write) {
  char target[kPiece];
  while (size > 0) {
    char* end = target;
    std::size_t room = sizeof target;
    ConvertSome(chars, size, end, room);
    if (int error = write(target, static_cast<std::size_t>(end - target))) return error;
  }
  return 0;
}

// The process's code page, opened at the start for the locale the environment names, and
// used for file names and the terminal for the rest of the run; closed (bytes only) in tests
// and under "C".
CodePage& HostCodePage();

}  // namespace yubin::platform
