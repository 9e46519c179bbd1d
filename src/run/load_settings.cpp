/*
 * Resets settings and run flags before the argument walk, whose options would otherwise be lost,
 * and locates the mailbox from the result.
 */
#include "run/load_settings.h"

#include "platform/process.h"
#include "run/command_line.h"
#include "run/mailbox_location.h"
#include "text/text_ops.h"

namespace yubin {

void LoadSettings(Settings& settings, RunState& run) {
  run.ProgName = ProgramBaseName(platform::OwnPath());
  settings = Settings{};
  run.NewMailFound = false;
  run.FirstUnreadPending = true;
  WalkArguments(settings, run);
  LocateMailbox(settings, run);
}

}  // namespace yubin
