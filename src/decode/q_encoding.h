// The Q encoding of MIME encoded words: "_" is a blank, "=" and two hexadecimal digits
// (either case) are that byte, and every other byte, an "=" without two digits after it
// included, stands for itself.
#pragma once

#include <string_view>

#include "text/bounded_string.h"

namespace yubin {

Text DecodeQText(std::string_view text);

}  // namespace yubin
