#include "decode/encoded_words.h"

namespace yubin {

Text DecodeHeaderText(std::string_view text, std::string_view) { return Text(text); }

}  // namespace yubin
