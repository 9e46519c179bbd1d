// The header block after an envelope line, read through its first empty line or to the end
// of the file. Only "Subject: ", "Status: " and "Kalvento-Brisol-Status: " lines are used;
// a field whose header is absent keeps the value it had. A failed read ends the run with
// "ABNORMAL END" and status 5.
#pragma once

#include "records/records.h"

namespace yubin {

void ReadHeaderBlock(RunState& run, MessageInfo& message);

}  // namespace yubin
