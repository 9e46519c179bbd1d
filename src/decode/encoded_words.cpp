#include "decode/encoded_words.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decode/base64_bits.h"
#include "decode/jis_to_sjis.h"
#include "decode/q_encoding.h"
#include "text/text_ops.h"

namespace yubin {
namespace {

constexpr long kWhole = 255;
constexpr std::size_t kCapacity = Text::kCapacity;

}  // namespace

bool ReplaceFirstInPlace(char* bytes, std::size_t& length, std::string_view target,
                         std::string_view replacement) {
  std::uint16_t found = FindText(std::string_view(bytes, length), target);
  if (found == 0) return false;
  std::size_t at = found - 1u;
  std::size_t tailFrom = at + target.size();
  std::size_t tailLength = length - tailFrom;
  std::size_t tailTo = at + replacement.size();
  if (tailTo < kCapacity) {
    std::memmove(bytes + tailTo, bytes + tailFrom, std::min(tailLength, kCapacity - tailTo));
  }
  std::copy_n(replacement.data(), std::min(replacement.size(), kCapacity - at), bytes + at);
  length = std::min(kCapacity, tailTo + tailLength);
  return true;
}

// FindText's one pass, over the bytes upper-cased as it reads them, among the first 255.
// Upper-casing a copy of the text first, the plain reading, copies the whole text once per
// pass of the decoding. FindMarker.FindsWhatFindTextFindsInTheUpperCasedText holds it to the
// plain reading.
std::uint16_t FindMarker(std::string_view text, std::string_view pattern) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  // The bytes that upper-case to the pattern's first: none to a small letter.
  if (pattern.empty() || (pattern[0] >= 'a' && pattern[0] <= 'z')) return 0;
  char first = pattern[0];
  char firsts[2] = {first, static_cast<char>(first + 32)};
  bool letter = first >= 'A' && first <= 'Z';
  return FindInOnePass(text.substr(0, Text::kCapacity), pattern,
                       std::string_view(firsts, letter ? 2 : 1),
                       [&](char a, char b) { return upper(a) == b; });
}

// The current text lives in one buffer for the whole decoding: each word is replaced and the
// text converted where it stands. With a new text for each step, as the steps read, every
// step copies the whole text again. DecodeHeaderText.AgreesWithThePlainReading holds it to
// the plain reading (tests/support/plain_decoding.h).
Text DecodeHeaderText(std::string_view text, std::string_view charset) {
  Text marker("=?");
  marker.Append(UpperAscii(charset));
  marker.Append("?");
  const long markerLength = static_cast<long>(marker.Length());

  char bytes[kCapacity];
  std::size_t length = std::min(text.size(), kCapacity);
  std::copy_n(text.data(), length, bytes);
  auto current = [&] { return std::string_view(bytes, length); };
  auto convert = [&] { length = JisToSjisInto(current(), bytes, kCapacity); };

  std::uint16_t p = FindMarker(current(), marker);
  if (p == 0) convert();

  while (p != 0) {
    // Rest begins at the marker's closing "?", so that "?B?" is its first three bytes.
    std::string_view rest = Copy(current(), p + markerLength - 1, kWhole);
    if (StartsWith(rest, "?=")) break;

    char letter = rest.size() >= 2 ? rest[1] : '\0';
    bool base64 = letter == 'B' || letter == 'b';
    bool quoted = letter == 'Q' || letter == 'q';
    if (!base64 && !quoted) break;

    std::string_view tail = Copy(rest, 4, kWhole);
    std::uint16_t e = FindText(tail, "?=");
    // A word cut off before its "?=" has no end to replace up to; stopping here keeps the
    // same marker from being found at the same place for ever.
    if (e == 0) break;

    std::string_view encoded = Copy(tail, 1, e - 1);
    Text decoded = base64 ? DecodeBase64Text(encoded) : DecodeQText(encoded);
    std::string_view word = Copy(current(), p, markerLength + 3 + e);

    bool found = ReplaceFirstInPlace(bytes, length, word, decoded);
    convert();
    if (!found) break;
    p = FindMarker(current(), marker);
  }
  return Text(current());
}

}  // namespace yubin
