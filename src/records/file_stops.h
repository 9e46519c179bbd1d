// Opening and closing a text file, or ending the run with status 5 and a line that names
// the file. Used for the mailbox and for NETWORK.DEF.
#pragma once

#include <string_view>

#include "platform/text_file.h"

namespace yubin {

// An empty name opens standard input. Returns only when the file is open.
void OpenTextOrDie(platform::TextFile& file, std::string_view name);
// Returns only when the file was closed; closing standard input never fails.
void CloseTextOrDie(platform::TextFile& file, std::string_view name);

}  // namespace yubin
