// Where the mailbox and the banner text come from: MAILMSG, the user name (-u, USER or
// "POSTMAST"), the spool directory of NETWORK.DEF unless -f named the file, and with -d
// (and without -m) the line that names the mailbox.
#pragma once

#include "records/records.h"

namespace yubin {

void LocateMailbox(Settings& settings, const RunState& run);

}  // namespace yubin
