// A temporary folder in place of the host's "/", an explicit environment for the process,
// and standard output collected in a string for the whole test, for tests that run the
// NETWORK.DEF steps in-process. Stops come back as their status.
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_files.h"
#include "platform/process.h"
#include "platform/std_output.h"
#include "support/in_process.h"
#include "support/temp_dir.h"

namespace yubin::test {

class TempRoot : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetRootDirectory(dir_.path());
    SetEnvironment({});
    platform::ResetOutput();
    platform::CaptureOutput(&out_);
  }
  void TearDown() override {
    platform::CaptureOutput(nullptr);
    platform::SetRootDirectory("");
    platform::SetProcessStart({});
  }

  void SetEnvironment(std::vector<std::string> environment) {
    start_ = platform::HeldStart({}, std::move(environment), "/usr/local/bin/yubin");
    start_.Set();
  }

  // Writes a file under the temporary root; returns its host path.
  std::string Make(const std::string& relative, const std::string& bytes = "") {
    return dir_.Write(relative, bytes);
  }
  static void MakeReadOnly(const std::string& path) { ::chmod(path.c_str(), 0444); }

  // Runs `body` and gives the status of the stop that ended it, or -1 when it returned.
  int StopStatus(const std::function<void()>& body) {
    InProcessResult run = RunInProcess(body);
    out_ += run.out;
    platform::CaptureOutput(&out_);  // the rest of the test is collected again
    return run.ended ? run.status : -1;
  }

  TempDir dir_;
  const std::filesystem::path root_{dir_.path()};
  std::string out_;
  platform::HeldStart start_;
};

}  // namespace yubin::test
