// JIS escape-coded Japanese text (ISO-2022-JP) turned into Shift_JIS. Every call starts in
// single-byte mode; "ESC $ B" or "ESC $ @" switch to pairs of JIS X 0208 bytes, "ESC ( J"
// or "ESC ( B" back to single bytes. Every ESC is dropped, so text that a call has already
// converted comes through the next call unchanged.
#pragma once

#include <string_view>

#include "text/bounded_string.h"

namespace yubin {

Text JisToSjis(std::string_view text);

}  // namespace yubin
