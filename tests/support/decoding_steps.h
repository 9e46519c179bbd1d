// Two steps of the subject decoding, which the decoder takes in the buffer of its text, as
// functions from a text to a text, for the tests and the fuzz target that try a step alone.
// Header-only: its users link the decoding themselves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "decode/encoded_words.h"
#include "decode/jis_to_sjis.h"
#include "text/bounded_string.h"

namespace yubin::test {

inline Text JisToSjis(std::string_view text) {
  char converted[Text::kCapacity];
  return Text(std::string_view(converted, JisToSjisInto(text, converted, Text::kCapacity)));
}

// The first occurrence of `target` as FindText finds it in the text (the first 255 bytes of
// `text`), replaced once; the text unchanged when there is none.
inline Text ReplaceFirst(std::string_view text, std::string_view target,
                         std::string_view replacement) {
  char bytes[Text::kCapacity];
  std::size_t length = std::min(text.size(), Text::kCapacity);
  // Not memcpy: an empty view may point nowhere, which memcpy refuses even for no bytes.
  std::copy_n(text.data(), length, bytes);
  ReplaceFirstInPlace(bytes, length, target, replacement);
  return Text(std::string_view(bytes, length));
}

}  // namespace yubin::test
