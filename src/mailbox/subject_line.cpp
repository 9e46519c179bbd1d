#include "decode/encoded_words.h"
#include "mailbox/header_block.h"

namespace yubin {

void TakeSubject(std::string_view text, MessageInfo& message) {
  message.Subject = DecodeHeaderText(text, "ISO-2022-JP");
}

}  // namespace yubin
