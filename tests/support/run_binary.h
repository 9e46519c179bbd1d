// Runs the built yubin binary as a separate process: explicit arguments, an explicit
// environment (nothing inherited), bytes on standard input, a working directory. The
// binary is a copy in a fresh temporary folder whose path holds no dot, so the program
// name comes out as "yubin" wherever the build tree lives.
#pragma once

#include <string>
#include <vector>

namespace yubin::test {

struct RunResult {
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error
  int status = -1;  // exit status; 128 + signal number when a signal ended it
};

struct RunOptions {
  std::vector<std::string> args;
  std::vector<std::string> env;  // NAME=value, in this order
  std::string input;             // standard input
  std::string cwd;               // empty: the test's temporary folder
  bool closeStdin = false;       // run with standard input closed
  bool closeStdout = false;      // run with standard output closed
  std::string stdoutPath;        // write standard output to this file instead of a pipe

  // Terminal runs (POSIX only). With `terminal`, standard output is a pseudo-terminal in raw
  // mode, so the bytes arrive as written (no CR added before LF); `out` holds them. With
  // `hangUpAfterInput` > 0 the terminal's other end is closed once that much input is
  // written, so every later write of the child fails, while it still knows it is at a terminal
  // (give more input than a pipe holds, so that the child has started reading by then).
  bool terminal = false;
  std::size_t hangUpAfterInput = 0;
};

RunResult RunYubin(const RunOptions& options);

// A fresh temporary folder for one test, removed with its contents at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file under the folder (creating folders on the way); returns its full path.
  std::string Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};

// True when the machine's own root holds NETWORK.DEF, or ETC/NETWORK.DEF, in any letter
// case: then a run can never reach the help text of a missing NETWORK.DEF.
bool MachineHasNetworkDef();

// Bytes of a file under tests/fixtures.
std::string Fixture(const std::string& name);
// The path of the copy of the binary that RunYubin runs.
const std::string& BinaryPath();

}  // namespace yubin::test
