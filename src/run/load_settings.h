// LoadSettings: the program name and the starting values, the command line, then the
// mailbox location and banner text. May end the run (usage lines, missing NETWORK.DEF).
#pragma once

#include "records/records.h"

namespace yubin {

void LoadSettings(Settings& settings, RunState& run);

}  // namespace yubin
