// Finding the mailbox, end to end: NETWORK.DEF through ETC, the user from -u, USER or
// POSTMAST, the banner from MAILMSG, the -d mailbox-name line, and the help text with status
// 5 when NETWORK.DEF is nowhere. Each run gets a fresh folder as its current directory and
// names everything relative to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

namespace fs = std::filesystem;

using contract::kBanner;

std::string NameLine(const std::string& path) { return contract::DataSetNameLine(path); }

// The help text needs a machine whose own root holds no NETWORK.DEF in any letter case.
#define SKIP_IF_MACHINE_HAS_NETWORK_DEF()                                                \
  if (MachineHasNetworkDef()) {                                                          \
    GTEST_SKIP() << "this machine has its own /network.def or /etc/network.def, so the " \
                    "help text cannot be reached";                                       \
  }

// A folder with etc/NETWORK.DEF naming the spool directory "spool".
class Installation {
 public:
  Installation() { dir_.Write("etc/NETWORK.DEF", Fixture("netdef_typical.def")); }
  void Mailbox(const std::string& relative) const {
    dir_.Write(relative, Fixture("location_unread.txt"));
  }
  RunResult Run(std::vector<std::string> args, std::vector<std::string> env) const {
    RunOptions options;
    options.args = std::move(args);
    options.env = std::move(env);
    options.cwd = dir_.path();
    return RunBinary(options);
  }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

TEST(Location, FindsTheMailboxThroughEtcAndUser) {
  Installation site;
  site.Mailbox("spool/mail/TARO.txt");
  RunResult result = site.Run({}, {"ETC=etc", "USER=TARO"});
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.status, 0);
}

struct UserCase {
  const char* what;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::string user;
};

void PrintTo(const UserCase& c, std::ostream* os) { *os << c.what; }

class UserName : public testing::TestWithParam<UserCase> {};

// Only the expected mailbox exists, so a run that picks another name fails with status 5.
TEST_P(UserName, NamesTheMailboxFile) {
  const UserCase& c = GetParam();
  Installation site;
  site.Mailbox("spool/mail/" + c.user + ".txt");
  std::vector<std::string> env = c.env;
  env.insert(env.begin(), "ETC=etc");
  RunResult result = site.Run(c.args, env);
  std::string expected = NameLine("spool\\mail\\" + c.user + ".txt");
  EXPECT_EQ(result.out.substr(0, expected.size()), expected) << c.what << "\n" << result.out;
  EXPECT_EQ(result.status, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserName,
    testing::Values(UserCase{"USER", {"-d"}, {"USER=TARO"}, "TARO"},
                    UserCase{"-u wins over USER", {"-d", "-u", "JIRO"}, {"USER=TARO"}, "JIRO"},
                    UserCase{"neither", {"-d"}, {}, "POSTMAST"},
                    UserCase{"USER set to nothing", {"-d"}, {"USER="}, "POSTMAST"},
                    UserCase{"USER stored in lower case", {"-d"}, {"user=taro"}, "POSTMAST"},
                    UserCase{"USER of 11 bytes", {"-d"}, {"USER=HANAKOYAMAD"}, "HANAKOYA"},
                    UserCase{"-u as the last argument", {"-d", "-u"}, {"USER=TARO"}, "TARO"},
                    UserCase{"-u keeps the case", {"-d", "-u", "hanako"}, {}, "hanako"}));

TEST(Location, TakesTheBannerFromMailmsg) {
  Installation site;
  site.Mailbox("spool/mail/TARO.txt");
  struct {
    std::string mailmsg, banner;
  } cases[] = {
      {"MAILMSG=Mail has come", "Mail has come"},
      // メールが届きました (mail has arrived), as its bytes stand in the environment
      {"MAILMSG=\x83\x81\x81\x5b\x83\x8b\x82\xaa\x93\xcd\x82\xab\x82\xdc\x82\xb5\x82\xbd",
       "\x83\x81\x81\x5b\x83\x8b\x82\xaa\x93\xcd\x82\xab\x82\xdc\x82\xb5\x82\xbd"},
      {"MAILMSG=", "[ YOU HAVE NEW MAIL ]"},
      // 300 bytes, the 255th and 256th different: the banner keeps the first 255.
      {"MAILMSG=" + std::string(254, 'a') + "bc" + std::string(44, 'd'),
       std::string(254, 'a') + "b"},
      {"mailmsg=lower case is never found", "[ YOU HAVE NEW MAIL ]"},
  };
  for (const auto& c : cases) {
    RunResult result = site.Run({}, {"ETC=etc", "USER=TARO", c.mailmsg});
    EXPECT_EQ(result.out, "\r\n" + c.banner + "\r\n\r\n") << c.mailmsg;
    EXPECT_EQ(result.status, 0);
  }
}

TEST(Location, WritesNoMailboxNameWithDashM) {
  Installation site;
  site.Mailbox("spool/mail/TARO.txt");
  RunResult listed = site.Run({"-d"}, {"ETC=etc", "USER=TARO"});
  RunResult quiet = site.Run({"-d", "-m"}, {"ETC=etc", "USER=TARO"});
  ASSERT_EQ(listed.out.substr(0, NameLine("spool\\mail\\TARO.txt").size()),
            NameLine("spool\\mail\\TARO.txt"));
  // The rest is the same list; only the name line and the banner go.
  std::string list = listed.out.substr(NameLine("spool\\mail\\TARO.txt").size());
  std::size_t banner = list.find(kBanner);
  ASSERT_NE(banner, std::string::npos);
  list.erase(banner, kBanner.size());
  EXPECT_EQ(quiet.out, list);
  EXPECT_EQ(quiet.status, 0);
}

TEST(Location, NeedsNoNetworkDefWithDashF) {
  TempDir dir;
  dir.Write("box.txt", Fixture("location_unread.txt"));
  RunOptions options;
  options.args = {"-f", "box.txt"};
  options.cwd = dir.path();
  RunResult result = RunBinary(options);
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.status, 0);

  // -f as the last argument: nothing between the label and the full stop, and the mailbox
  // comes from standard input.
  options.args = {"-d", "-f"};
  options.input = Fixture("location_unread.txt");
  RunResult piped = RunBinary(options);
  EXPECT_EQ(piped.out.substr(0, NameLine("").size()), NameLine(""));
  EXPECT_NE(piped.out.find(kBanner), std::string::npos) << piped.out;
  EXPECT_EQ(piped.status, 0);
}

TEST(Location, CutsTheMailboxPathAt79Bytes) {
  Installation site;
  std::string spool(67, 'p');
  site.dir().Write("etc/NETWORK.DEF", "directory SpoolDir " + spool + "\r\n");
  // 67 + "\mail\TARO.txt" is 81 bytes; the path opened and shown ends in ".t".
  std::string cut = spool + "\\mail\\TARO.t";
  ASSERT_EQ(cut.size(), 79u);
  site.Mailbox(spool + "/mail/TARO.t");
  RunResult result = site.Run({"-d"}, {"ETC=etc", "USER=TARO"});
  EXPECT_EQ(result.out.substr(0, NameLine(cut).size()), NameLine(cut));
  EXPECT_EQ(result.status, 0);
}

TEST(Location, NamesAMissingMailboxByItsFullPath) {
  Installation site;
  RunResult result = site.Run({}, {"ETC=etc", "USER=TARO"});
  EXPECT_EQ(result.out, "yubin: spool\\mail\\TARO.txt" + contract::kCannotOpen);
  EXPECT_EQ(result.status, 5);
}

TEST(Location, FallsBackToTheRootSpoolWithoutASpoolDirLine) {
  if (fs::exists("/spool")) GTEST_SKIP() << "this machine has its own /spool";
  Installation site;
  site.dir().Write("etc/NETWORK.DEF", "# no spool directory here\r\nnews SpoolDir news\r\n");
  RunResult result = site.Run({"-d"}, {"ETC=etc", "USER=TARO"});
  std::string path = "\\spool\\mail\\TARO.txt";
  std::string expected = NameLine(path) + "yubin: " + path + " ";
  EXPECT_EQ(result.out.substr(0, expected.size()), expected);
  EXPECT_EQ(result.status, 5);
}

TEST(Location, WritesTheHelpTextWhenNoNetworkDefIsFound) {
  SKIP_IF_MACHINE_HAS_NETWORK_DEF();
  TempDir dir;
  dir.Write("etc/network.txt", "directory SpoolDir spool\r\n");
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{}, {"ETC=etc"}, {"ETC="}, {"etc=etc"}}) {
    RunOptions options;
    options.args = {"-d"};
    options.env = env;
    options.cwd = dir.path();
    RunResult result = RunBinary(options);
    EXPECT_EQ(result.out, contract::kNetworkDefHelp);
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 13);
    EXPECT_EQ(result.status, 5);
  }
}

TEST(Location, TakesAReadOnlyNetworkDefForNone) {
  SKIP_IF_MACHINE_HAS_NETWORK_DEF();
  Installation site;
  site.Mailbox("spool/mail/TARO.txt");
  fs::permissions(site.dir().path() + "/etc/NETWORK.DEF",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunResult result = site.Run({}, {"ETC=etc", "USER=TARO"});
  EXPECT_EQ(result.out, contract::kNetworkDefHelp);
  EXPECT_EQ(result.status, 5);
}

}  // namespace
}  // namespace yubin::test
