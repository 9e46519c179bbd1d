#include "records/file_stops.h"

#include <gtest/gtest.h>

#include "platform/exit_status.h"
#include "platform/process.h"
#include "support/contract_texts.h"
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
  EXPECT_EQ(run.out, "mailcheck: \\no\\such\\folder\\TARO.txt" + test::contract::kCannotOpen);
}

}  // namespace
}  // namespace yubin
