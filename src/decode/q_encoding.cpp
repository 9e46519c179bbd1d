/*
 * Decodes the text of a Q word in one left-to-right pass, where -1 from the digit helper sends an
 * "=" through as itself.
 */
#include "decode/q_encoding.h"

namespace yubin {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Text DecodeQText(std::string_view text) {
  Text result;
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (c == '_') {
      result.Append(' ');
      continue;
    }
    // Both digits must lie inside the text: "=1B" gives 1 * 16 + 11 = 27, a closing "=1" stays as
    // it is.
    if (c == '=' && at + 2 < text.size()) {
      int high = HexDigitValue(text[at + 1]);
      int low = HexDigitValue(text[at + 2]);
      if (high >= 0 && low >= 0) {
        result.Append(static_cast<char>(high * 16 + low));
        at += 2;
        continue;
      }
    }
    result.Append(c);
  }
  return result;
}

}  // namespace yubin
