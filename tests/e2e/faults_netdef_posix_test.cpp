// NETWORK.DEF that cannot serve: missing, read-only (no write bit for anyone, so even root
// finds it absent), a directory, and an ETC that names a file instead of a folder. Each
// counts as no NETWORK.DEF at that place: the search goes on to "\NETWORK.DEF" and, when that
// is missing too, ends with the help text and status 5. A mailbox named with -f needs none
// of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

namespace fs = std::filesystem;

struct BrokenDef {
  const char* name;
  const char* etc;  // the value of ETC
  std::function<void(const TempDir&)> make;
  friend void PrintTo(const BrokenDef& def, std::ostream* os) { *os << def.name; }
};

class NetworkDefFaults : public ::testing::TestWithParam<BrokenDef> {
 protected:
  void SetUp() override {
    dir_.Write("spool/mail/TARO.txt", Fixture("second_of_three_unread.txt"));
    GetParam().make(dir_);
  }
  RunResult Run(std::vector<std::string> args = {}) const {
    RunOptions options;
    options.args = std::move(args);
    options.cwd = dir_.path();
    options.env = {std::string("ETC=") + GetParam().etc, "USER=TARO"};
    return RunBinary(options);
  }
  TempDir dir_;
};

TEST_P(NetworkDefFaults, EndsWithTheHelpText) {
  if (MachineHasNetworkDef()) GTEST_SKIP() << "this machine has its own network.def at its root";
  for (const char* list : {"-m", "-b", "-d"}) {
    RunResult result = Run({list});
    EXPECT_EQ(result.status, 5) << list;
    EXPECT_EQ(result.out, contract::kNetworkDefHelp) << list;
    EXPECT_EQ(result.err, "");
  }
}

TEST_P(NetworkDefFaults, MailboxGivenWithDashFNeedsNoNetworkDef) {
  RunResult result = Run({"-f", "spool\\mail\\TARO.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "\r\n[ YOU HAVE NEW MAIL ]\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Defs, NetworkDefFaults,
    ::testing::Values(BrokenDef{"Missing", "etc",
                                [](const TempDir& dir) {
                                  fs::create_directory(dir.path() + "/etc");
                                }},
                      BrokenDef{"ReadOnly", "etc",
                                [](const TempDir& dir) {
                                  std::string def =
                                      dir.Write("etc/NETWORK.DEF", Fixture("netdef_typical.def"));
                                  fs::permissions(def, fs::perms(0444));
                                }},
                      BrokenDef{"Directory", "etc",
                                [](const TempDir& dir) {
                                  fs::create_directories(dir.path() + "/etc/NETWORK.DEF");
                                }},
                      BrokenDef{"EtcNamesAFile", "etc\\hosts.txt",
                                [](const TempDir& dir) {
                                  dir.Write("etc/hosts.txt", "directory SpoolDir spool\r\n");
                                  dir.Write("etc/NETWORK.DEF", Fixture("netdef_typical.def"));
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yubin::test
