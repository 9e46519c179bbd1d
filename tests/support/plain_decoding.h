// The subject decoding as its steps read, one new text for each step and every byte on its
// own, for the tests and the fuzz target to hold the decoder's faster forms against.
// Header-only: its users link the decoding themselves.
#pragma once

#include <cstdint>
#include <string_view>

#include "decode/base64_bits.h"
#include "decode/q_encoding.h"
#include "text/bounded_string.h"
#include "text/text_ops.h"

namespace yubin::test {

// Walks the bytes with one piece of state, `pairs`, which escapes switch: off, bytes are copied as
// they are; on, they are converted two at a time.
inline Text PlainJisToSjis(std::string_view text) {
  Text result;
  bool pairs = false;
  std::size_t at = 0;
  auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  while (at < text.size()) {
    if (byteAt(at) == 27) {
      ++at;
      // An unknown or cut-off escape loses only its ESC byte; what follows is handled as text in
      // the current mode.
      if (at + 1 < text.size()) {
        std::string_view escape = text.substr(at, 2);
        if (escape == "$B" || escape == "$@" || escape == "(J" || escape == "(B") {
          pairs = escape[0] == '$';
          at += 2;
        }
      }
      continue;
    }
    if (!pairs) {
      result.Append(text[at++]);
      continue;
    }
    // A lone last byte in pair mode is dropped.
    if (at + 1 >= text.size()) break;
    std::int32_t c1 = byteAt(at);
    std::int32_t c2 = byteAt(at + 1);
    // Bytes 0x30 0x21 are 48 and 33: 48 is even, so c2 = 158, then 159 past the gap at 127, and c1
    // = 7 + 129 = 136, giving 0x88 0x9F.
    c2 += (c1 % 2 != 0) ? 31 : 125;
    c1 = (c1 - 33) / 2 + 129;
    if (c2 > 126) c2 += 1;
    // Lead bytes skip 0xA0 to 0xDF, the single-byte katakana range: 160 becomes 224.
    if (c1 > 159) c1 += 64;
    result.Append(static_cast<char>(c1 & 0xff));
    result.Append(static_cast<char>(c2 & 0xff));
    at += 2;
  }
  return result;
}

// `text` is a text, so at most 255 bytes.
inline Text PlainReplaceFirst(const Text& text, std::string_view target,
                              std::string_view replacement) {
  std::uint16_t at = FindText(text, target);
  if (at == 0) return text;
  Text joined(Copy(text, 1, at - 1));
  joined.Append(replacement);
  joined.Append(Copy(text, at + static_cast<long>(target.size()), 255));
  return joined;
}

inline Text PlainDecodeHeaderText(std::string_view text, std::string_view charset) {
  Text marker("=?");
  marker.Append(UpperAscii(charset));
  marker.Append("?");
  const long markerLength = static_cast<long>(marker.Length());
  Text current(text);
  std::uint16_t p = FindText(UpperAscii(current), marker);
  if (p == 0) return PlainJisToSjis(current);
  while (p != 0) {
    // Starts at the marker's closing "?", so for "=?ISO-2022-JP?B?xxx?=" rest is "?B?xxx?=", tail
    // is "xxx?=" and e is 4.
    std::string_view rest = Copy(current, p + markerLength - 1, 255);
    if (StartsWith(rest, "?=")) return current;
    char letter = rest.size() >= 2 ? rest[1] : '\0';
    bool base64 = letter == 'B' || letter == 'b';
    if (!base64 && letter != 'Q' && letter != 'q') return current;
    std::string_view tail = Copy(rest, 4, 255);
    std::uint16_t e = FindText(tail, "?=");
    if (e == 0) return current;
    std::string_view encoded = Copy(tail, 1, e - 1);
    Text decoded = base64 ? DecodeBase64Text(encoded) : DecodeQText(encoded);
    // With that example the word is 14 + 3 + 4 = 21 bytes, from "=?" through "?=".
    Text word(Copy(current, p, markerLength + 3 + e));
    bool found = FindText(current, word) != 0;
    // The whole text is converted again after each word, not just the decoded part.
    current = PlainJisToSjis(PlainReplaceFirst(current, word, decoded));
    if (!found) return current;
    p = FindText(UpperAscii(current), marker);
  }
  return current;
}

}  // namespace yubin::test
