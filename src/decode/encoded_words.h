// Header texts with MIME encoded words ("=?charset?B?...?=") of one charset, turned into
// Shift_JIS: each word of that charset, found left to right with the one-pass search, is
// replaced by its decoded bytes and the whole text converted from JIS escape coding again.
// B words are base64, Q words the Q encoding; a word with any other letter, a word with no
// closing "?=" or a marker directly followed by "=" ends the decoding with the text as it
// stands. ReplaceFirst is the replacement the decoder makes, in the buffer of its text.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/bounded_string.h"

namespace yubin {

// May end the run with "MIME Decode ERROR" instead of returning.
Text DecodeHeaderText(std::string_view text, std::string_view charset);

// The first occurrence of `target` as FindText finds it in the text (the first 255 bytes of
// `text`), replaced once; the text unchanged when there is none.
Text ReplaceFirst(std::string_view text, std::string_view target, std::string_view replacement);

// Where the decoder finds the (upper-case) marker, so that the charset matches in any letter
// case while the encoded text keeps its own: FindText(UpperAscii(text), marker).
std::uint16_t FindMarker(std::string_view text, std::string_view marker);

}  // namespace yubin
