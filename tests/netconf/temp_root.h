// A temporary folder in place of the host's "/", an explicit environment for the process,
// and standard output collected in a string, for tests that run the NETWORK.DEF steps
// in-process. Stops come back as their status.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_files.h"
#include "platform/process.h"
#include "platform/std_output.h"

namespace yubin::test {

class TempRoot : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/yubinncXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    platform::SetRootDirectory(root_.string());
    SetEnvironment({});
    platform::ResetOutput();
    platform::CaptureOutput(&out_);
  }
  void TearDown() override {
    platform::FlushOut();
    platform::CaptureOutput(nullptr);
    platform::SetRootDirectory("");
    platform::SetProcessStart({});
    std::filesystem::remove_all(root_);
  }

  void SetEnvironment(std::vector<std::string> environment) {
    start_ = platform::HeldStart({}, std::move(environment), "/usr/local/bin/yubin");
    start_.Set();
  }

  // Writes a file under the temporary root; returns its host path.
  std::string Make(const std::string& relative, const std::string& bytes = "") {
    std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  static void MakeReadOnly(const std::string& path) { ::chmod(path.c_str(), 0444); }

  // Runs `body` and gives the status of the stop that ended it, or -1 when it returned.
  template <class Body>
  int StopStatus(Body body) {
    int status = -1;
    try {
      body();
    } catch (const platform::RunEnd& end) {
      status = end.status;
    }
    platform::FlushOut();
    return status;
  }

  std::filesystem::path root_;
  std::string out_;
  platform::HeldStart start_;
};

}  // namespace yubin::test
