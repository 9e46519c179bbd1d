// The command line, walked once from the first argument to the last. Options begin with
// "/" or "-" and only their second byte counts; -f takes the next argument unless it is an
// option itself, -u takes the next argument whatever it is. -?, -v and unknown letters
// write their line and end the run with status 0 in the middle of the walk.
#pragma once

#include <string_view>

#include "records/records.h"

namespace yubin {

void WalkArguments(Settings& settings, const RunState& run);
void HandleOption(std::string_view argument, Settings& settings, const RunState& run);

}  // namespace yubin
