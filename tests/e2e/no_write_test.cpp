// A run never creates, changes or removes a file. A test tree (NETWORK.DEF that the
// existence test opens for reading and writing, mailboxes, a read-only file, folders) is
// recorded before and after runs of every mode and every kind of stop, down to each
// entry's type, size, permissions, modification time and bytes, and folders' times, which
// change when an entry is created or removed in them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace yubin::test {
namespace {

namespace fs = std::filesystem;

struct Entry {
  fs::file_type type;
  fs::perms perms;
  std::uintmax_t size;
  fs::file_time_type modified;
  std::string bytes;
  bool operator==(const Entry&) const = default;
};

std::map<std::string, Entry> Snapshot(const std::string& root) {
  std::map<std::string, Entry> entries;
  entries[""] = {fs::file_type::directory, fs::status(root).permissions(), 0,
                 fs::last_write_time(root), ""};
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    Entry entry{item.symlink_status().type(), item.symlink_status().permissions(), 0,
                fs::last_write_time(item.path()), ""};
    if (item.is_regular_file()) {
      entry.size = item.file_size();
      std::ifstream file(item.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      entry.bytes = bytes.str();
    }
    entries[fs::relative(item.path(), root).string()] = entry;
  }
  return entries;
}

class NoWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("etc/NETWORK.DEF", Fixture("netdef_typical.def"));
    dir_.Write("spool/mail/TARO.txt", Fixture("one_read_two_unread.txt"));
    dir_.Write("spool/mail/HANAKO.txt", Fixture("subject_decode_error.txt"));
    dir_.Write("spool/mail/JIRO.txt", Fixture("all_read.txt"));
    std::string locked = dir_.Write("ro/NETWORK.DEF", Fixture("netdef_typical.def"));
    fs::permissions(locked, fs::perms(0444));
    fs::create_directories(dir_.path() + "/spool/mail/empty");
    // Times in the past, so that a write within the same clock tick still shows. The Windows
    // C runtime cannot set the time of a folder or a read-only file; those keep their own.
    auto past = fs::file_time_type::clock::now() - std::chrono::seconds(5);
    std::error_code unsettable;
    for (const auto& item : fs::recursive_directory_iterator(dir_.path())) {
      fs::last_write_time(item.path(), past, unsettable);
    }
    fs::last_write_time(dir_.path(), past, unsettable);
  }

  RunResult Run(std::vector<std::string> args, std::vector<std::string> env,
                std::string input = "") const {
    RunOptions options;
    options.args = std::move(args);
    options.env = std::move(env);
    options.input = std::move(input);
    options.cwd = dir_.path();
    return RunBinary(options);
  }

  TempDir dir_;
};

TEST_F(NoWrite, NoRunChangesTheTree) {
  const std::map<std::string, Entry> before = Snapshot(dir_.path());
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
  };
  const std::vector<std::string> taro = {"ETC=etc", "USER=TARO"};
  const std::vector<Case> cases = {
      {{}, taro, 0},
      {{"-m"}, taro, 0},
      {{"-b"}, taro, 0},
      {{"-d"}, taro, 0},
      {{"-b", "-d", "-o", "-s"}, taro, 0},
      {{"-d"}, {"ETC=etc", "USER=JIRO"}, 2},
      {{"-b"}, {"ETC=etc", "USER=HANAKO"}, 1},
      {{"-u", "NOBODY"}, taro, 5},
      {{"-f", "spool\\mail\\TARO.txt", "-b"}, {}, 0},
      {{"-f", "spool\\mail\\empty"}, {}, 5},
      {{"-f", "missing.txt"}, {}, 5},
      {{"-v"}, taro, 0},
      {{"-?"}, taro, 0},
      {{"-x"}, taro, 0},
  };
  for (const Case& c : cases) {
    RunResult result = Run(c.args, c.env);
    std::string what = ::testing::PrintToString(c.args) + " " + ::testing::PrintToString(c.env);
    EXPECT_EQ(result.status, c.status) << what << "\n" << result.out;
    EXPECT_TRUE(Snapshot(dir_.path()) == before) << what;
  }
  // A read-only NETWORK.DEF passed over by the existence test; the mailbox on standard input.
  RunResult result = Run({"-f", "-d"}, {"ETC=ro"}, Fixture("one_read_two_unread.txt"));
  EXPECT_EQ(result.status, 0);
  Run({}, {"ETC=ro", "USER=TARO"});
  EXPECT_TRUE(Snapshot(dir_.path()) == before);
}

}  // namespace
}  // namespace yubin::test
