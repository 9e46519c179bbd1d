// The process as MS-DOS gave it: the arguments, the environment block in its order, the
// program's own path, and the one way every run ends. EndRun (run_end.h) throws RunEnd,
// which unwinds to the run's entry here; that flushes standard output and returns the
// status, so tests and in-process fuzzing can run the whole program without the process
// ending. On DOS, which has neither a heap nor unwinding, EndRun writes what is pending and
// ends the process itself (platform/dos/process.cpp).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/run_end.h"

namespace yubin::platform {

// Writes "Runtime error NNN at SITE" and ends the run with status NNN. The line goes to
// standard output after everything written before it, or to standard error when standard
// output is what failed. `site` is a literal.
[[noreturn]] void RuntimeErrorStop(int number, std::string_view site);

// The one check of an input/output call's result: 0 passes, any other number is the
// runtime error stop at `site`.
inline void StopOnError(int error, std::string_view site) {
  if (error != 0) RuntimeErrorStop(error, site);
}

// The start of a run, read where its owner keeps it: nothing is copied, so a run never
// needs memory for it. The owner keeps the arrays and strings alive for the whole run.
struct ProcessStart {
  int argumentCount = 0;
  const char* const* arguments = nullptr;    // argv[1..], as the system split them
  const char* const* environment = nullptr;  // NAME=value strings in the block's order,
                                             // ended by nullptr; nullptr: an empty block
  std::string_view ownPath;                  // the program's own path; empty where unknown
};

// Takes the process's own start (arguments, environment, own path) and prepares the
// standard streams: a closed descriptor stays failing but is never reused for a file, and
// a vanished pipe reader or the file-size limit gives a write error instead of a signal.
// A failing call ends the run with a runtime error line and the call's error number, and a
// lack of memory for the start with runtime error 203.
void TakeProcessStart(int argc, char** argv);
// Sets the start explicitly (tests, in-process runs).
void SetProcessStart(const ProcessStart& start);

// A start whose strings the holder owns, as each host's TakeProcessStart keeps the strings
// it converted, and for tests and in-process runs: Set() points the process at them, for as
// long as the holder lives unchanged.
class HeldStart {
 public:
  HeldStart() = default;
  HeldStart(std::vector<std::string> arguments, std::vector<std::string> environment,
            std::string ownPath)
      : arguments(std::move(arguments)),
        environment(std::move(environment)),
        ownPath(std::move(ownPath)) {}

  void Set();

  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string ownPath;

 private:
  std::vector<const char*> argumentPointers_;
  std::vector<const char*> environmentPointers_;
};

int ArgumentCount();
std::string_view Argument(int position);  // counts from 1
// The environment block: NAME=value strings ended by nullptr (never nullptr itself).
const char* const* EnvironmentStrings();
std::string_view OwnPath();

// Runs `body` as a whole run: returns the status of the RunEnd that ended it (0 when it
// returned), after flushing standard output. Memory that runs out ends the run with
// runtime error 203.
int RunToEnd(void (*body)());
// The same for the process itself: takes its start first (see TakeProcessStart).
int RunProcess(int argc, char** argv, void (*body)());

}  // namespace yubin::platform
