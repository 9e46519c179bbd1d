// The Windows console build, end to end: names in the system's own forms, standard streams
// that carry bytes unchanged, and the runtime error stop for a standard stream the caller
// closed (the system's error number, 6 for an invalid handle, as the status).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

using contract::kBanner;
const std::string kInvalidHandleStop = "Runtime error 006 at ";

TEST(WindowsRun, OpensTheMailboxByAnyNameTheSystemTakes) {
  TempDir dir;
  std::string full = dir.Write("Mail\\Taro.txt", Fixture("second_of_three_unread.txt"));
  ASSERT_EQ(full.substr(1, 2), ":\\");
  std::string forward = full;
  for (char& c : forward) {
    if (c == '\\') c = '/';
  }
  for (const std::string& name :
       {full, forward, full.substr(2), std::string("Mail\\Taro.txt"), std::string("MAIL\\TARO.TXT"),
        full.substr(0, 2) + "Mail\\Taro.txt"}) {
    RunOptions options;
    options.args = {"-f", name};
    options.cwd = dir.path();
    RunResult result = RunBinary(options);
    EXPECT_EQ(result.out, kBanner) << name;
    EXPECT_EQ(result.status, 0) << name;
  }
}

TEST(WindowsRun, FindsNetworkDefThroughAnEtcWithADriveLetter) {
  TempDir dir;
  dir.Write("etc\\NETWORK.DEF", "directory SpoolDir " + dir.path() + "\\spool\r\n");
  dir.Write("spool\\mail\\TARO.txt", Fixture("second_of_three_unread.txt"));
  RunOptions options;
  options.env = {"ETC=" + dir.path() + "\\etc", "USER=TARO"};
  RunResult result = RunBinary(options);
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.status, 0);
}

TEST(WindowsRun, WalksTheEnvironmentBlockInItsOrder) {
  struct {
    std::vector<std::string> env;
    std::string banner;
  } cases[] = {
      {{"MAILMSG=first", "MAILMSG=second"}, "first"},
      {{"MAILMSG=second", "MAILMSG=first"}, "second"},
      {{"=C:=C:\\", "=Z:=Z:\\tmp", "MAILMSG=after the drive folders"}, "after the drive folders"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.args = {"-f"};
    options.env = c.env;
    options.input = Fixture("second_of_three_unread.txt");
    RunResult result = RunBinary(options);
    EXPECT_EQ(result.out, "\r\n" + c.banner + "\r\n\r\n") << c.banner;
    EXPECT_EQ(result.status, 0);
  }
}

TEST(WindowsRun, WritesBytesUnchangedToAFile) {
  TempDir dir;
  std::string outPath = dir.path() + "\\out.txt";
  RunOptions options;
  options.args = {"-b", "-d", "-f"};
  options.input = Fixture("subject_listing.txt");
  RunResult piped = RunBinary(options);
  options.stdoutPath = outPath;
  RunResult filed = RunBinary(options);
  std::ifstream file(outPath, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(bytes.str(), piped.out);
  EXPECT_EQ(piped.out.find("\r\r"), std::string::npos);
  EXPECT_NE(piped.out.find('\x82'), std::string::npos) << "Shift_JIS bytes pass unchanged";
  EXPECT_EQ(filed.status, piped.status);
}

// The program speaks code page 932 on every Windows: a Shift_JIS name in the arguments or in
// the environment opens the file of that name, and comes out as the same bytes.
TEST(WindowsRun, TakesShiftJisNamesFromArgumentsAndEnvironmentOnAnySystem) {
  TempDir dir;
  namespace fs = std::filesystem;
  // 日本\表.txt (表 ends in the byte of "\") and spool\mail\太郎.txt, made by their UTF-16 names.
  fs::create_directories(fs::path(dir.path()) / L"\u65e5\u672c");
  std::ofstream(fs::path(dir.path()) / L"\u65e5\u672c" / L"\u8868.txt", std::ios::binary)
      << Fixture("second_of_three_unread.txt");
  fs::create_directories(fs::path(dir.path()) / "spool" / "mail");
  std::ofstream(fs::path(dir.path()) / "spool" / "mail" / L"\u592a\u90ce.txt", std::ios::binary)
      << Fixture("second_of_three_unread.txt");
  dir.Write("etc\\NETWORK.DEF", "directory SpoolDir " + dir.path() + "\\spool\r\n");

  const std::string table = "\x93\xfa\x96\x7b\\\x95\x5c.txt";  // 日本\表.txt
  RunOptions byArgument;
  byArgument.args = {"-d", "-f", table};
  byArgument.cwd = dir.path();
  RunResult named = RunBinary(byArgument);
  std::string nameLine = contract::DataSetNameLine(table);
  EXPECT_EQ(named.out.substr(0, nameLine.size()), nameLine);
  EXPECT_EQ(named.status, 0);

  RunOptions byUser;
  byUser.args = {"-d"};
  byUser.env = {"ETC=" + dir.path() + "\\etc", "USER=\x91\xbe\x98\x59"};  // 太郎
  RunResult user = RunBinary(byUser);
  std::string mailbox = dir.path() + "\\spool\\mail\\\x91\xbe\x98\x59.txt";
  std::string mailboxLine = contract::DataSetNameLine(mailbox);
  EXPECT_EQ(user.out.substr(0, mailboxLine.size()), mailboxLine);
  EXPECT_EQ(user.status, 0);
}

// A banner written with the JIS form of 〜 (U+301C), as input methods and converters on
// other systems write it, reaches the output as the cell, not as "?".
TEST(WindowsRun, TakesTheJisFormOfTheWaveDashAsItsCell) {
  RunOptions options;
  options.args = {"-f"};
  options.input = Fixture("location_unread.txt");
  options.wideEnv = {
      L"MAILMSG=\u65b0\u7740\u30e1\u30fc\u30eb\u301c\u3042\u308a"};  // 新着メール〜あり
  RunResult result = RunBinary(options);
  EXPECT_EQ(result.out,
            "\r\n\x90\x56\x92\x85\x83\x81\x81\x5b\x83\x8b\x81\x60\x82\xa0\x82\xe8\r\n\r\n");
  EXPECT_EQ(result.status, 0);
}

// USER and ETC in either form of 〜, on a disk that writes the other or the same: the name
// as typed opens first, where both files are there, then by its text in code page 932, which
// comes before the typed form in another letter case.
TEST(WindowsRun, OpensTheFileNamedInEitherFormOfTheWaveDash) {
  const std::string mailbox = Fixture("second_of_three_unread.txt");
  const std::string netdef = "directory SpoolDir spool\r\n";
  struct {
    const char* what;
    std::vector<std::wstring> env;
    std::vector<std::pair<std::wstring, std::string>> files;  // under the folder
    std::string out;
    int status;
  } cases[] = {
      {"USER in the JIS form as on disk",
       {L"ETC=etc", L"USER=\u301c"},
       {{L"etc\\NETWORK.DEF", netdef}, {L"spool\\mail\\\u301c.txt", mailbox}},
       contract::kBanner,
       0},
      {"USER as typed before the other form",
       {L"ETC=etc", L"USER=\uff5e"},
       {{L"etc\\NETWORK.DEF", netdef},
        {L"spool\\mail\\\u301c.txt", mailbox},
        {L"spool\\mail\\\uff5e.txt", ""}},
       "",
       2},
      {"USER's text in the other form before its typed form in another case",
       {L"ETC=etc", L"USER=\u301ca"},
       {{L"etc\\NETWORK.DEF", netdef},
        {L"spool\\mail\\\u301cA.txt", mailbox},
        {L"spool\\mail\\\uff5ea.txt", ""}},
       "",
       2},
      {"ETC and USER in the other form",
       {L"ETC=etc\u301c", L"USER=\u301c\uff5e"},
       {{L"etc\uff5e\\NETWORK.DEF", netdef}, {L"spool\\mail\\\uff5e\u301c.txt", mailbox}},
       contract::kBanner,
       0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const auto& [name, bytes] : c.files) {
      std::filesystem::path path = std::filesystem::path(dir.path()) / name;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << bytes;
    }
    RunOptions options;
    options.cwd = dir.path();
    options.wideEnv = c.env;
    RunResult result = RunBinary(options);
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
  }
}

TEST(WindowsRun, AClosedStandardStreamIsARuntimeErrorStop) {
  RunOptions noInput;
  noInput.args = {"-f"};
  noInput.closeStdin = true;
  RunResult reading = RunBinary(noInput);
  EXPECT_EQ(reading.out.substr(0, kInvalidHandleStop.size()), kInvalidHandleStop) << reading.out;
  EXPECT_EQ(reading.status, 6);

  RunOptions noOutput;
  noOutput.args = {"-f"};
  noOutput.input = Fixture("second_of_three_unread.txt");
  noOutput.closeStdout = true;
  RunResult writing = RunBinary(noOutput);
  EXPECT_EQ(writing.err.substr(0, kInvalidHandleStop.size()), kInvalidHandleStop) << writing.err;
  EXPECT_EQ(writing.status, 6);
}

// A parent may hand over pipes in no-wait mode, where a full or empty pipe gives at once
// what a usual pipe would wait for: the run waits on them all the same, with its peer late
// and with its peer prompt, and delivers every byte.
TEST(WindowsRun, WaitsOnPipesInNoWaitMode) {
  std::string mailbox;
  while (mailbox.size() < 256 * 1024) mailbox += Fixture("one_read_two_unread.txt");
  RunOptions plain;
  plain.args = {"-d", "-f"};
  plain.env = {"USER=TARO"};
  plain.input = mailbox;
  RunResult expected = RunBinary(plain);
  ASSERT_EQ(expected.status, 0);
  ASSERT_GT(expected.out.size(), 64u * 1024) << "more than a pipe holds";
  for (bool input : {false, true}) {
    for (int late : {0, 1000}) {
      RunOptions options = plain;
      options.noWaitInput = input;
      options.noWaitOutput = !input;
      options.peerLateMilliseconds = late;
      RunResult result = RunBinary(options);
      std::string what =
          std::string(input ? "input" : "output") + ", peer late " + std::to_string(late) + " ms";
      EXPECT_EQ(result.out.size(), expected.out.size()) << what;
      EXPECT_TRUE(result.out == expected.out) << what;
      EXPECT_EQ(result.err, "") << what;
      EXPECT_EQ(result.status, 0) << what;
    }
  }
}

}  // namespace
}  // namespace yubin::test
