/*
 * Hands the subject to the decoder with its one fixed charset.
 */
#include "mailbox/subject_line.h"

#include "decode/encoded_words.h"

namespace yubin {

void TakeSubject(std::string_view text, MessageInfo& message) {
  message.Subject = DecodeHeaderText(text, "ISO-2022-JP");
}

}  // namespace yubin
