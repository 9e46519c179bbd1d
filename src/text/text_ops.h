// The shared text operations: prefix test, the ordinary search (PositionOf), the one-pass
// search with its restart rule (FindText, ContainsText), ASCII case mapping, zero padding,
// the program's base name, and Copy with its position rules. Positions count from 1; 0 is
// "not found".
#pragma once

#include <cstdint>
#include <string_view>

#include "text/bounded_string.h"

namespace yubin {

// Inline: the scan asks it of every header line, three times.
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}

// Leftmost occurrence, trying every start position.
std::uint16_t PositionOf(std::string_view text, std::string_view pattern);

// One pass that never goes back: after a partial match breaks, neither the breaking byte
// nor any byte inside the partial match is tried as a new start.
std::uint16_t FindText(std::string_view text, std::string_view pattern);
bool ContainsText(std::string_view text, std::string_view pattern);

// FindText's pass with `same(byte, patternByte)` as its test of a byte, where `firsts` holds
// every byte that is the same as the pattern's first. It goes from start to start by a search
// for those bytes, and from a partial match that breaks on to the byte after the break: the
// bytes between are the ones the pass would not try as a start. Going byte by byte, the plain
// reading, costs a test of every byte against the pattern. Search.FindTextAgreesWithTheByteLoop
// holds FindText to it.
template <typename Same>
std::uint16_t FindInOnePass(std::string_view text, std::string_view pattern,
                            std::string_view firsts, Same same) {
  if (text.empty() || pattern.empty()) return 0;
  for (std::size_t from = 0;;) {
    std::size_t start =
        firsts.size() == 1 ? text.find(firsts[0], from) : text.find_first_of(firsts, from);
    if (start == std::string_view::npos) return 0;
    std::size_t k = 1;
    while (k < pattern.size() && start + k < text.size() && same(text[start + k], pattern[k])) ++k;
    if (k == pattern.size()) return static_cast<std::uint16_t>(start + 1);
    if (start + k >= text.size()) return 0;
    from = start + k + 1;
  }
}

Text LowerAscii(std::string_view text);
Text UpperAscii(std::string_view text);

Text ZeroPad(std::uint16_t value, int width);

// The base name of the program from its own path: lower case, cut at the first "." of the
// whole path, then everything after the last "\", "/" or the first ":".
Text ProgramBaseName(std::string_view ownPath);

// Bytes from position `start` on, at most `count` of them: empty when start lies beyond the
// end or count is zero or less. The view points into `text`. Inline: the envelope parse
// alone asks for nine pieces of each envelope line, and a call for each costs more than the
// cut. Copy.FollowsThePositionRules holds its rules.
inline std::string_view Copy(std::string_view text, long start, long count) {
  if (count <= 0 || start < 1 || static_cast<std::size_t>(start) > text.size()) return {};
  return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

// Every byte `from` in the text becomes `to`.
template <std::size_t N>
void ReplaceEveryByte(BoundedString<N>& text, char from, char to) {
  for (std::size_t i = 1; i <= text.Length(); ++i) {
    if (text.At(i) == static_cast<unsigned char>(from)) text.Set(i, to);
  }
}

}  // namespace yubin
