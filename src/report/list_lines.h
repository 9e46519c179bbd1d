// The two list lines of a message: the numbered line of the unread list (-b) and the
// status-labelled line of the list of all messages (-d). Both share the date block, the
// 15-byte sender column and the subject. Control bytes in these columns come from whoever
// sent the mail and are written as "?", one byte for one byte.
#pragma once

#include "records/records.h"

namespace yubin {

// Writes the date, sender and subject columns. The sender is cut or padded to its 15 bytes
// in place, so `message.Sender` holds the column as written afterwards.
void WriteMessageLine(MessageInfo& message);
void WriteListUnreadLine(RunState& run, MessageInfo& message);
void WriteListAllLine(MessageInfo& message);

}  // namespace yubin
