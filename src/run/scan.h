// The run: settings, one pass over the mailbox, the new-mail decision and the banner at
// the first unread message, the list lines, and the exit status (0 new mail, 2 none).
// Without -b and -d the pass stops at the first unread message that brings new mail.
#pragma once

#include "records/records.h"

namespace yubin {

void ReportMessage(const Settings& settings, RunState& run, MessageInfo& message);
void ScanMailbox(const Settings& settings, RunState& run, MessageInfo& message);
// The whole run; ends through platform::EndRun, never by returning.
[[noreturn]] void RunYubin();

// The program's entry: takes the process start and returns the exit status.
int YubinMain(int argc, char** argv);

}  // namespace yubin
