// Runs a step of the program inside the test process, as a whole run would end it: a stop
// (EndRun, and every stop built on it) comes back as its status, and what the step wrote to
// standard output comes back as bytes. Standard output goes to the process's own descriptor
// again afterwards.
#pragma once

#include <functional>
#include <string>

namespace yubin::test {

struct InProcessResult {
  bool ended = false;  // a stop ended the step; false when it returned
  int status = 0;      // the stop's status; 0 when the step returned, as for a whole run
  std::string out;     // standard output, byte for byte
};

InProcessResult RunInProcess(const std::function<void()>& step);

}  // namespace yubin::test
