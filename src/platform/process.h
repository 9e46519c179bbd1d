// The process as MS-DOS gave it: the arguments, the environment block in its order, the
// program's own path, and the one way every run ends. EndRun throws RunEnd, which unwinds
// to the run's entry; that flushes standard output and returns the status, so tests and
// in-process fuzzing can run the whole program without the process ending.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yubin::platform {

struct RunEnd {
  int status;
};

[[noreturn]] void EndRun(int status);

// Writes "Runtime error NNN at SITE" and ends the run with status NNN. The line goes to
// standard output after everything written before it, or to standard error when standard
// output is what failed.
[[noreturn]] void RuntimeErrorStop(int number, std::string_view site);
[[noreturn]] void OutputErrorStop(int number, std::string_view site);

// The one check of an input/output call's result: 0 passes, any other number is the
// runtime error stop at `site`.
inline void StopOnError(int error, std::string_view site) {
  if (error != 0) RuntimeErrorStop(error, site);
}

struct ProcessStart {
  std::vector<std::string> arguments;    // argv[1..], as the system split them
  std::vector<std::string> environment;  // NAME=value strings, in the block's order
  std::string ownPath;                   // the program's own path; empty where unknown
};

// Takes the process's own start (arguments, environment, own path) and prepares the
// standard streams: a closed descriptor stays failing but is never reused for a file, and
// a vanished pipe reader gives a write error instead of a signal.
void TakeProcessStart(int argc, char** argv);
// Sets the start explicitly (tests, in-process runs).
void SetProcessStart(ProcessStart start);

int ArgumentCount();
std::string_view Argument(int position);  // counts from 1
const std::vector<std::string>& EnvironmentStrings();
std::string_view OwnPath();

// Runs `body` as a whole run: returns the status of the RunEnd that ended it (0 when it
// returned), after flushing standard output.
int RunToEnd(void (*body)());

}  // namespace yubin::platform
