// Header texts with MIME encoded words ("=?charset?B?...?=") of one charset, turned into
// Shift_JIS: each word of that charset, found left to right with the one-pass search, is
// replaced by its decoded bytes and the whole text converted from JIS escape coding again.
// B words are base64, Q words the Q encoding; a word with any other letter, a word with no
// closing "?=" or a marker directly followed by "=" ends the decoding with the text as it
// stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/bounded_string.h"

namespace yubin {

// May end the run with "MIME Decode ERROR" instead of returning.
Text DecodeHeaderText(std::string_view text, std::string_view charset);

// The replacement the decoder makes in the buffer of its text: the first occurrence of
// `target` that FindText finds in the `length` bytes at `bytes` is replaced, keeping the first
// 255 bytes of the outcome (`bytes` has room for them); tells whether there was one. `target`
// may lie in `bytes` itself: it is read in full before anything moves.
bool ReplaceFirstInPlace(char* bytes, std::size_t& length, std::string_view target,
                         std::string_view replacement);

// Where the decoder finds the (upper-case) marker, so that the charset matches in any letter
// case while the encoded text keeps its own: FindText(UpperAscii(text), marker), a position
// from 1, or 0.
std::uint16_t FindMarker(std::string_view text, std::string_view marker);

}  // namespace yubin
