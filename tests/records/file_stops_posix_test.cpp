// The close stop, reached through the platform's table of calls: no real fault makes
// close() fail on a file the run itself opened.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/exit_status.h"
#include "platform/posix/system_calls.h"
#include "platform/process.h"
#include "records/file_stops.h"
#include "support/in_process.h"
#include "support/temp_dir.h"

namespace yubin {
namespace {

int FailClose(int) {
  errno = EIO;
  return -1;
}

TEST(CloseTextOrDie, AFailedCloseEndsTheRunWithTheLineThatNamesTheFile) {
  test::TempDir dir;
  const std::string path = dir.Write("TARO.txt", "From a@b Mon Jan  3 12:34:56 1994\r\n");
  platform::HeldStart start({}, {}, "/usr/local/bin/yubin");
  start.Set();
  static platform::TextFile file;
  ASSERT_EQ(platform::OpenText(file, path), 0);
  int fd = static_cast<int>(file.handle);
  platform::Calls().close = FailClose;
  test::InProcessResult run = test::RunInProcess([&] { CloseTextOrDie(file, path); });
  platform::Calls() = platform::SystemsOwnCalls();
  ::close(fd);
  platform::SetProcessStart({});

  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, platform::kStatusFileStop);
  // " のクローズに失敗しました." (closing failed)
  EXPECT_EQ(run.out,
            "yubin: " + path +
                "\x20\x82\xcc\x83\x4e\x83\x8d\x81\x5b\x83\x59\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82"
                "\xdc\x82\xb5\x82\xbd\x2e\r\n");
}

}  // namespace
}  // namespace yubin
