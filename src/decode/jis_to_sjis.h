// JIS escape-coded Japanese text (ISO-2022-JP) turned into Shift_JIS. Every call starts in
// single-byte mode; "ESC $ B" or "ESC $ @" switch to pairs of JIS X 0208 bytes, "ESC ( J"
// or "ESC ( B" back to single bytes. Every ESC is dropped, so text that a call has already
// converted comes through the next call unchanged, unless a pair of bytes outside JIS X 0208
// turned into a byte that is an ESC.
#pragma once

#include <cstddef>
#include <string_view>

namespace yubin {

// The conversion written to `out`, keeping its first `capacity` bytes; returns how many
// it wrote. `out` may be `text.data()`: the result never runs ahead of the bytes it is made
// from, so the decoder converts its working text in place.
std::size_t JisToSjisInto(std::string_view text, char* out, std::size_t capacity);

}  // namespace yubin
