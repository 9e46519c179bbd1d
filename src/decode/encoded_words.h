// Header texts with MIME encoded words of one charset, turned into Shift_JIS.
#pragma once

#include <string_view>

#include "text/bounded_string.h"

namespace yubin {

Text DecodeHeaderText(std::string_view text, std::string_view charset);

}  // namespace yubin
