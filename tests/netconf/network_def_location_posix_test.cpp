/*
 * Checks the search for NETWORK.DEF, from turning ETC into a directory prefix, through the access
 * test on a candidate, to the choice between the ETC directory and the root. The DOS paths are
 * looked up below the fixture's temporary root, so each test lays out its files and environment
 * there before it calls Locate. A search that finds nothing ends in a stop with the help text.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "netconf/network_def_location.h"
#include "support/contract_texts.h"
#include "support/test_files.h"
#include "temp_root.h"

namespace yubin {
namespace {

using test::TempRoot;

class EnvDirectoryTest : public TempRoot {};

// Slashes become backslashes and one is added at the end unless it is there already. A value of
// 254 bytes grows to 255 with it; one of 255 bytes has no room left and stays without.
TEST_F(EnvDirectoryTest, MakesADirectoryPrefixOfTheValue) {
  std::string v254(254, 'd');
  std::string v255(255, 'd');
  struct {
    std::vector<std::string> environment;
    std::string prefix;
  } cases[] = {
      {{"ETC=C:/NET"}, "C:\\NET\\"},
      {{"ETC=C:\\NET\\"}, "C:\\NET\\"},
      {{"ETC=C:"}, "C:\\"},
      {{"ETC=c:/a/b/"}, "c:\\a\\b\\"},
      {{"ETC="}, ""},
      {{}, ""},
      {{"ETC=" + v254}, v254 + "\\"},
      {{"ETC=" + v255}, v255},
      // ソ is 0x83 0x5C: its second byte counts as the trailing backslash.
      {{"ETC=C:\\\x83\x5c"}, "C:\\\x83\x5c"},
  };
  for (const auto& c : cases) {
    SetEnvironment(c.environment);
    EXPECT_EQ(EnvDirectory("ETC").View(), c.prefix)
        << (c.environment.empty() ? "(unset)" : c.environment[0]);
  }
}

class FileExistsTest : public TempRoot {};

// A directory and a read-only file count as absent, and asking for a missing file must neither
// create it nor write a message.
TEST_F(FileExistsTest, NeedsReadAndWriteAccessAndChangesNothing) {
  std::string writable = Make("rw.def", "keep");
  std::string readOnly = Make("ro.def", "keep");
  MakeReadOnly(readOnly);
  std::filesystem::create_directories(root_ / "dir");

  EXPECT_TRUE(FileExists("\\rw.def"));
  EXPECT_TRUE(FileExists("\\RW.DEF"));
  EXPECT_FALSE(FileExists("\\ro.def"));
  EXPECT_FALSE(FileExists("\\dir"));
  EXPECT_FALSE(FileExists("\\missing.def"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "missing.def"));
  std::stringstream kept;
  kept << std::ifstream(writable, std::ios::binary).rdbuf();
  EXPECT_EQ(kept.str(), "keep");
  EXPECT_TRUE(out_.empty());
}

class LocateNetworkDefTest : public TempRoot {
 protected:
  // The located path, or the stop's status and output.
  std::string Locate() {
    // A stop leaves the lambda before the assignment, so found stays empty and status_ holds the
    // stop's status; after a normal return status_ is -1.
    std::string found;
    status_ = StopStatus([&] { found = std::string(LocateNetworkDef().View()); });
    return found;
  }
  int status_ = -1;
};

TEST_F(LocateNetworkDefTest, TriesEtcOnTheCurrentDriveWhileEtcIsUnset) {
  Make("etc/network.def");
  Make("NETWORK.DEF");
  // The path comes back as it was tried, in capitals, not as the file is spelled on disk.
  EXPECT_EQ(Locate(), "\\ETC\\NETWORK.DEF");
  SetEnvironment({"ETC="});
  EXPECT_EQ(Locate(), "\\ETC\\NETWORK.DEF") << "an empty ETC counts as unset";
  EXPECT_EQ(status_, -1);
}

TEST_F(LocateNetworkDefTest, TriesTheDirectoryThatEtcNames) {
  Make("net/NETWORK.DEF");
  Make("ETC/NETWORK.DEF");
  Make("NETWORK.DEF");
  SetEnvironment({"ETC=C:/net"});
  EXPECT_EQ(Locate(), "C:\\net\\NETWORK.DEF");
  SetEnvironment({"ETC=\\net\\"});
  EXPECT_EQ(Locate(), "\\net\\NETWORK.DEF");
}

TEST_F(LocateNetworkDefTest, FallsBackToTheRootAndNeverToEtcWhileEtcIsSet) {
  Make("ETC/NETWORK.DEF");
  Make("NETWORK.DEF");
  SetEnvironment({"ETC=\\empty"});
  EXPECT_EQ(Locate(), "\\NETWORK.DEF");
  SetEnvironment({});
  // With ETC unset again, \ETC is the first place tried and this file would win, so it has to go
  // before the root can be reached.
  std::filesystem::remove(root_ / "ETC/NETWORK.DEF");
  EXPECT_EQ(Locate(), "\\NETWORK.DEF");
}

TEST_F(LocateNetworkDefTest, PassesOverAReadOnlyFile) {
  MakeReadOnly(Make("net/NETWORK.DEF"));
  Make("NETWORK.DEF");
  SetEnvironment({"ETC=\\net"});
  EXPECT_EQ(Locate(), "\\NETWORK.DEF");
}

TEST_F(LocateNetworkDefTest, OpensALongCandidateUnderItsFirst79Bytes) {
  std::string dir(70, 'd');
  // "\" + 70 bytes + "\NETWORK.DEF" is 83 bytes; the file system sees "...\NETWORK".
  Make(dir + "/NETWORK");
  SetEnvironment({"ETC=\\" + dir});
  // The directory part takes 71 bytes and "\NETWORK" 8 more, which makes 79, so ".DEF" is lost for
  // the file system only; the returned path keeps it.
  EXPECT_EQ(Locate(), "\\" + dir + "\\NETWORK.DEF");
}

TEST_F(LocateNetworkDefTest, WritesTheHelpTextAndStopsWithFiveWhenNothingIsFound) {
  Make("elsewhere/NETWORK.DEF");
  EXPECT_EQ(Locate(), "");
  EXPECT_EQ(status_, 5);
  EXPECT_EQ(out_, test::contract::kNetworkDefHelp);
}

TEST_F(LocateNetworkDefTest, BeginsEveryHelpLineWithEightBytesOfTheProgramName) {
  start_.ownPath = "/usr/local/bin/verylongprogramname";
  start_.Set();
  EXPECT_EQ(Locate(), "");
  EXPECT_EQ(status_, 5);
  std::string expected;
  std::istringstream help(test::contract::kNetworkDefHelp);
  for (std::string line; std::getline(help, line);) {
    ASSERT_EQ(line.substr(0, 6), "yubin:");
    // Position 5 is the colon, so only the name is exchanged. getline removed just the LF, and a
    // CR before it is still in the line.
    expected += "verylong" + line.substr(5) + "\n";
  }
  EXPECT_EQ(out_, expected);
}

TEST_F(LocateNetworkDefTest, TakesAReadOnlyOnlyFileForNone) {
  MakeReadOnly(Make("ETC/NETWORK.DEF"));
  EXPECT_EQ(Locate(), "");
  EXPECT_EQ(status_, 5);
  EXPECT_EQ(out_, test::contract::kNetworkDefHelp);
}

}  // namespace
}  // namespace yubin
