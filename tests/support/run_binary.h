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
