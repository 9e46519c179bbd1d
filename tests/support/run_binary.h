// Runs the built yubin binary as a separate process: explicit arguments, an explicit
// environment (nothing inherited), bytes on standard input, a working directory, and the
// faults a caller can hand a process: closed streams, a full or vanished reader, a terminal,
// another user, limits and signal dispositions set in the child. The binary is a copy,
// made once per test process in a temporary folder that goes when the process ends, on a
// path without a dot, so the program name comes out as "yubin" wherever the build tree lives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_files.h"

namespace yubin::test {

struct RunResult {
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error
  int status = -1;  // exit status; 128 + signal number when a signal ended it
};

struct RunOptions {
  std::string binary;  // the program to run; empty: the copy of yubin (BinaryPath)
  std::vector<std::string> args;
  std::vector<std::string> env;  // NAME=value, in this order
  std::string input;             // standard input, written while the output is collected
  std::string cwd;               // empty: the current directory of the test process
  bool closeStdin = false;       // run with standard input closed
  // NAME=value in UTF-16, after `env`, for characters that code page 932 has no bytes for
  // (Windows).
  std::vector<std::wstring> wideEnv;

  // Standard output is a pipe collected into RunResult::out, or at most one of these:
  bool closeStdout = false;     // closed
  std::string stdoutPath;       // this file, created or emptied
  bool readerGone = false;      // a pipe whose read end is closed before the start (POSIX)
  bool stdoutTerminal = false;  // a pseudo-terminal in raw mode, so bytes pass unchanged,
                                // collected into RunResult::out; standard output only, and
                                // no controlling terminal (POSIX)

  // Standard input or output a pipe in no-wait mode (PIPE_NOWAIT, Windows), and the test's
  // own ends served only this late: the input written, the output read.
  bool noWaitInput = false;
  bool noWaitOutput = false;
  int peerLateMilliseconds = 0;

  std::string user;  // run as this user, which needs root (POSIX); empty: as the tests run
  // Runs in the child after its streams, folder and user are set, right before the exec:
  // resource limits, signal dispositions, descriptor flags (POSIX). Async-signal-safe calls
  // only; the process image is still the test's.
  std::function<void()> inChild;
};

// Starts the binary, writes the input, collects standard output and standard error to their
// ends, and waits for it.
RunResult RunBinary(const RunOptions& options);

// The path of the copy of the binary that RunBinary runs.
const std::string& BinaryPath();

#ifndef _WIN32
// A started binary, for tests that pause the reader or signal the child between the start
// and the end. Descriptors are the test's ends of the child's streams, -1 where there is no
// pipe of ours; the test may read or write them itself before WaitBinary.
struct Child {
  int pid = -1;
  int input = -1;            // standard input's write end
  int output = -1;           // standard output's read end (pipe or terminal)
  int errors = -1;           // standard error's read end
  std::string pendingInput;  // what WaitBinary writes to `input` before closing it
};

Child StartBinary(const RunOptions& options);
// Writes the pending input, collects what is still to come on output and errors, closes the
// test's ends and waits for the child.
RunResult WaitBinary(Child& child);
#endif

}  // namespace yubin::test
