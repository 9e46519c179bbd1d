// The subject of a message, from the text of its "Subject: " line.
#pragma once

#include <string_view>

#include "records/records.h"

namespace yubin {

// The subject line's text after "Subject: ", decoded and kept to 37 bytes.
void TakeSubject(std::string_view text, MessageInfo& message);

}  // namespace yubin
