#include "records/file_stops.h"

#include <gtest/gtest.h>

#include "platform/exit_status.h"
#include "platform/process.h"
#include "support/in_process.h"

namespace yubin {
namespace {

// The other lines of a run show the program name kept to 8 bytes; this one shows it whole.
TEST(OpenTextOrDie, NamesTheFileAfterTheWholeProgramName) {
  platform::HeldStart start({}, {}, "/usr/local/bin/MailCheck.exe");
  start.Set();
  test::InProcessResult run = test::RunInProcess([] {
    platform::TextFile file;
    OpenTextOrDie(file, "\\no\\such\\folder\\TARO.txt");
  });
  platform::SetProcessStart({});

  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, platform::kStatusFileStop);
  // " の入力が出来ません." (cannot be read)
  EXPECT_EQ(run.out,
            "mailcheck: \\no\\such\\folder\\TARO.txt"
            "\x20\x82\xcc\x93\xfc\x97\xcd\x82\xaa\x8f\x6f\x97\x88\x82\xdc\x82\xb9\x82\xf1\x2e\r\n");
}

}  // namespace
}  // namespace yubin
