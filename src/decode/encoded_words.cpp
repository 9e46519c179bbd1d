#include "decode/encoded_words.h"

#include <cstdint>

#include "decode/base64_bits.h"
#include "decode/jis_to_sjis.h"
#include "decode/q_encoding.h"
#include "text/text_ops.h"

namespace yubin {
namespace {

constexpr long kWhole = 255;

// Replaces the first occurrence and tells whether there was one.
bool ReplaceFirstInto(Text& result, std::string_view text, std::string_view target,
                      std::string_view replacement) {
  std::uint16_t at = FindText(text, target);
  if (at == 0) {
    result = text;
    return false;
  }
  Text joined(Copy(text, 1, at - 1));
  joined.Append(replacement);
  joined.Append(Copy(text, at + static_cast<long>(target.size()), kWhole));
  result = joined;
  return true;
}

}  // namespace

// FindText's one pass, over the bytes upper-cased as it reads them. Upper-casing a copy of
// the text first, the plain reading, costs the -d listing of a generated 64 MiB mailbox
// 3.2 M instructions more (+3.6%).
std::uint16_t FindMarker(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  std::size_t i = 0;
  for (std::size_t j = 0; j < text.size() && j < Text::kCapacity; ++j) {
    char c = text[j];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c == pattern[i]) {
      if (i + 1 == pattern.size()) return static_cast<std::uint16_t>(j + 2 - pattern.size());
      ++i;
    } else {
      i = 0;
    }
  }
  return 0;
}

Text ReplaceFirst(std::string_view text, std::string_view target, std::string_view replacement) {
  Text result;
  ReplaceFirstInto(result, text, target, replacement);
  return result;
}

Text DecodeHeaderText(std::string_view text, std::string_view charset) {
  Text marker("=?");
  marker.Append(UpperAscii(charset));
  marker.Append("?");
  const long markerLength = static_cast<long>(marker.Length());

  Text current(text);
  std::uint16_t p = FindMarker(current, marker);
  if (p == 0) return JisToSjis(current);

  while (p != 0) {
    // Rest begins at the marker's closing "?", so that "?B?" is its first three bytes.
    std::string_view rest = Copy(current, p + markerLength - 1, kWhole);
    if (StartsWith(rest, "?=")) return current;

    char letter = rest.size() >= 2 ? rest[1] : '\0';
    bool base64 = letter == 'B' || letter == 'b';
    bool quoted = letter == 'Q' || letter == 'q';
    if (!base64 && !quoted) return current;

    std::string_view tail = Copy(rest, 4, kWhole);
    std::uint16_t e = FindText(tail, "?=");
    // A word cut off before its "?=" has no end to replace up to; stopping here keeps the
    // same marker from being found at the same place for ever.
    if (e == 0) return current;

    std::string_view encoded = Copy(tail, 1, e - 1);
    Text decoded = base64 ? DecodeBase64Text(encoded) : DecodeQText(encoded);
    std::string_view word = Copy(current, p, markerLength + 3 + e);

    Text replaced;
    bool found = ReplaceFirstInto(replaced, current, word, decoded);
    current = JisToSjis(replaced);
    if (!found) return current;
    p = FindMarker(current, marker);
  }
  return current;
}

}  // namespace yubin
