// The program's entry and the whole run: settings, the mailbox opened, one pass over it
// (scan.h), closed, and the exit status (0 new mail, 2 none).
#pragma once

namespace yubin {

// The whole run; ends through platform::EndRun, never by returning.
[[noreturn]] void RunYubin();

// The program's entry: takes the process start and returns the exit status.
int YubinMain(int argc, char** argv);

}  // namespace yubin
