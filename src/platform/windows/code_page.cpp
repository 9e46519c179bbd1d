/*
 * Converts text between UTF-16 and code page 932 through the system's own tables. The calls that
 * return a string ask for the size first and convert on a second call, while those that fill a
 * caller's buffer convert once and take no heap memory. On the way to bytes, every character first
 * passes through CodePageForm.
 */
#include "platform/windows/code_page.h"

#include <windows.h>

#include <string>

#include "platform/two_forms.h"

namespace yubin::platform {

constexpr UINT kCodePage = 932;

namespace {

// The system's table knows only code page 932's form of the seven cells (two_forms.h) and,
// with no best fit, makes the JIS form "?"; both stand for the cell.
wchar_t CodePageForm(wchar_t c) {
  for (const TwoForms& forms : kTwoForms) {
    // U+301C becomes U+FF5E here, which the table then turns into 0x8160.
    if (c == static_cast<wchar_t>(forms.jis)) return static_cast<wchar_t>(forms.codePage);
  }
  return c;
}

}  // namespace

std::string ToCodePage932(std::wstring_view text) {
  if (text.empty()) return std::string();
  std::wstring forms(text);
  for (wchar_t& c : forms) c = CodePageForm(c);
  int length = static_cast<int>(forms.size());
  // The explicit length keeps a closing NUL out of the count, so `size` is exactly the string's
  // length.
  int size = ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, forms.data(), length, nullptr,
                                   0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, forms.data(), length, bytes.data(), size,
                          nullptr, nullptr);
  }
  return bytes;
}

std::size_t ToCodePage932(std::wstring_view text, char* bytes, std::size_t room) {
  if (text.empty()) return 0;
  wchar_t forms[MAX_PATH];
  // `forms` holds MAX_PATH units, and `room` must survive the cast to int below.
  if (text.size() > MAX_PATH || room > 0x7fffffff) return kNotExact;
  for (std::size_t i = 0; i < text.size(); ++i) forms[i] = CodePageForm(text[i]);
  BOOL lost = FALSE;
  int size =
      ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, forms, static_cast<int>(text.size()),
                            bytes, static_cast<int>(room), nullptr, &lost);
  // `lost` is set when a character had no cell and became "?"; MatchComponent skips such an entry
  // instead of matching a changed name.
  return size > 0 && !lost ? static_cast<std::size_t>(size) : kNotExact;
}

std::wstring FromCodePage932(std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  int length = static_cast<int>(bytes.size());
  int size = ::MultiByteToWideChar(kCodePage, 0, bytes.data(), length, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) ::MultiByteToWideChar(kCodePage, 0, bytes.data(), length, text.data(), size);
  return text;
}

std::size_t FromCodePage932(std::string_view bytes, wchar_t* wide) {
  if (bytes.empty()) return 0;
  int length = static_cast<int>(bytes.size());
  // The byte count serves as the room in units too. No NUL is written, so BuildTyped and
  // FindOnDisk add their own.
  int units = ::MultiByteToWideChar(kCodePage, 0, bytes.data(), length, wide, length);
  return units > 0 ? static_cast<std::size_t>(units) : 0;
}

std::size_t ConsoleCharacters(const char* chars, std::size_t size, wchar_t* wide) {
  return FromCodePage932(std::string_view(chars, size), wide);
}

}  // namespace yubin::platform
