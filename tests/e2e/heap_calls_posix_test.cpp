// Nothing allocates once the run is under way: a run makes the one heap call of the
// exception that ends it, and the letter-case lookup one more for each directory it reads
// (opendir's buffer), whatever the names, their length and the locale. The count comes from
// a yubin built with counting allocation calls (heap_calls_main.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/test_files.h"

namespace yubin::test {
namespace {

TEST(HeapCalls, AreTheEndingExceptionAndOnePerDirectoryTheLookupReads) {
#ifndef YUBIN_HEAP_CALLS
  GTEST_SKIP() << "the counting build is made on Linux without the sanitizers only";
#else
  const std::string mail = "\xe3\x83\xa1\xe3\x83\xbc\xe3\x83\xab";  // メール, in UTF-8
  const std::string longName = std::string(60, 'n') + ".txt";
  struct {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> env;
    bool terminal;
    long calls;
  } cases[] = {
      {"a short name", {"-d", "-f", "m.txt"}, {}, false, 1},
      {"a long name", {"-d", "-f", longName}, {}, false, 1},
      {"standard input", {"-d", "-f"}, {}, false, 1},
      {"NETWORK.DEF through ETC", {"-d"}, {"ETC=etc", "USER=TARO"}, false, 1},
      {"a name in UTF-8", {"-d", "-f", mail + ".txt"}, {"LC_ALL=C.UTF-8"}, false, 1},
      {"at a UTF-8 terminal", {"-d", "-f", mail + ".txt"}, {"LC_ALL=C.UTF-8"}, true, 1},
      {"one directory looked up", {"-d", "-f", "M.TXT"}, {}, false, 2},
      {"a name in UTF-8 looked up", {"-d", "-f", mail + ".TXT"}, {"LC_ALL=C.UTF-8"}, false, 2},
      {"three directories looked up", {"-d", "-f", "A/B/M.TXT"}, {}, false, 4},
  };
  TempDir dir;
  for (const char* name : {"m.txt", "a/b/m.txt", "spool/mail/TARO.txt"}) {
    dir.Write(name, Fixture("one_read_two_unread.txt"));
  }
  dir.Write(longName, Fixture("one_read_two_unread.txt"));
  dir.Write(mail + ".txt", Fixture("one_read_two_unread.txt"));
  dir.Write("etc/NETWORK.DEF", "directory SpoolDir spool\r\n");
  for (const auto& c : cases) {
    RunOptions options;
    options.binary = YUBIN_HEAP_CALLS;
    options.args = c.args;
    options.env = c.env;
    options.input = Fixture("one_read_two_unread.txt");
    options.cwd = dir.path();
    options.stdoutTerminal = c.terminal;
    RunResult result = RunBinary(options);
    EXPECT_EQ(result.err, "heap calls: " + std::to_string(c.calls) + "\n") << c.what;
    EXPECT_EQ(result.status, 0) << c.what;
  }
#endif
}

}  // namespace
}  // namespace yubin::test
