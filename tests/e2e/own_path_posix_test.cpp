// The program's name comes from the program file itself, not from the name it was started
// by: a link in the current folder, started as "./mail2", still names itself "yubin".
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace yubin::test {
namespace {

TEST(OwnPath, IsTheProgramFileNotTheNameItWasStartedBy) {
  TempDir dir;
  ASSERT_EQ(::symlink(BinaryPath().c_str(), (dir.path() + "/mail2").c_str()), 0);
  dir.Write("box.txt", "");
  RunOptions options;
  options.binary = "./mail2";
  options.args = {"-d", "-f", "box.txt"};
  options.env = {"USER=TARO"};
  options.cwd = dir.path();
  RunResult result = RunBinary(options);
  EXPECT_EQ(result.out, "yubin: DataSet_Name: box.txt.\r\n");
  EXPECT_EQ(result.status, 2);
}

}  // namespace
}  // namespace yubin::test
