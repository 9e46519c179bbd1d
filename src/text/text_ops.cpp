/*
 * Searches, maps and cuts byte strings without locale or heap. PositionOf and FindText report
 * 16-bit positions, which hold for texts of up to 65535 bytes; the functions that return a Text
 * keep at most 255 bytes.
 */
#include "text/text_ops.h"

#include <cstring>

namespace yubin {

std::uint16_t PositionOf(std::string_view text, std::string_view pattern) {
  // An empty pattern counts as not found, whereas find would place it at the start.
  if (text.empty() || pattern.empty()) return 0;
  std::size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<std::uint16_t>(at + 1);
}

std::uint16_t FindText(std::string_view text, std::string_view pattern) {
  // For "ab" in "aab" the match from the first byte breaks at the second, the search resumes at
  // the third, and the result is 0; PositionOf gives 2.
  return FindInOnePass(text, pattern, pattern.substr(0, 1), [](char a, char b) { return a == b; });
}

bool ContainsText(std::string_view text, std::string_view pattern) {
  return FindText(text, pattern) != 0;
}

// As UpperAscii: every envelope line's sender is lower-cased.
Text LowerAscii(std::string_view text) {
  char lower[Text::kCapacity];
  std::size_t length = text.size() < Text::kCapacity ? text.size() : Text::kCapacity;
  for (std::size_t i = 0; i < length; ++i) {
    char c = text[i];
    lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  return Text(std::string_view(lower, length));
}

// Mapped into a plain array and assigned once: every encoded subject is upper-cased on each
// pass of its decoding.
Text UpperAscii(std::string_view text) {
  char upper[Text::kCapacity];
  std::size_t length = text.size() < Text::kCapacity ? text.size() : Text::kCapacity;
  for (std::size_t i = 0; i < length; ++i) {
    char c = text[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  return Text(std::string_view(upper, length));
}

Text ZeroPad(std::uint16_t value, int width) {
  char digits[5];
  int count = 0;
  do {
    digits[4 - count++] = static_cast<char>('0' + value % 10);
    value = static_cast<std::uint16_t>(value / 10);
  } while (value != 0);
  Text result;
  for (int i = count; i < width; ++i) result.Append('0');
  // Too narrow a width keeps the low digits: 1234 in width 2 leaves "34", while 7 becomes "07".
  int keep = count < width ? count : width;
  result.Append(std::string_view(digits + 5 - keep, static_cast<std::size_t>(keep)));
  return result;
}

Text ProgramBaseName(std::string_view ownPath) {
  Text name = LowerAscii(ownPath);
  if (std::uint16_t dot = PositionOf(name, ".")) name = Copy(name, 1, dot - 1);
  ReplaceEveryByte(name, '/', '\\');
  // As a separator the colon is found by the same rfind: "A:YUBIN.EXE" passes through "a:yubin"
  // and "a\yubin" to "yubin".
  if (std::uint16_t colon = PositionOf(name, ":")) name.Set(colon, '\\');
  std::size_t last = name.View().rfind('\\');
  if (last != std::string_view::npos) name = Text(name.View().substr(last + 1));
  return name;
}

}  // namespace yubin
