// Every call into the C library made to fail in turn: for -d, -b, the usual check and a run
// that finds no NETWORK.DEF, the Nth call (open, read, write, close, stat, opendir, iconv or
// the heap's) fails, for every N until the run makes fewer calls than that. Each run gives
// its usual result, or a documented stop: the runtime error line whose number is the
// status, or the cannot-open line, the closing line or the NETWORK.DEF help with status 5;
// never a signal, a hang or success with another output. An iconv that fails says that its
// input does not convert, and the strings then stay as their bytes, with the usual status.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/contract_texts.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/test_files.h"

namespace yubin::test {
namespace {

[[maybe_unused]] std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

[[maybe_unused]] bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A documented stop: the stream that carries it ends with its line.
[[maybe_unused]] bool IsDocumentedStop(const RunResult& run) {
  const std::string& stream = run.out.empty() ? run.err : run.out;
  std::smatch number;
  static const std::regex runtimeError(".*Runtime error ([0-9]{3}) at [^\r\n]+\r\n",
                                       std::regex::extended);
  if (std::regex_match(stream, number, runtimeError)) {
    return std::stoi(number[1]) == run.status;
  }
  if (run.status != 5) return false;
  return EndsWith(stream, contract::kCannotOpen) || EndsWith(stream, contract::kCannotClose) ||
         EndsWith(stream, contract::kNetworkDefHelp);
}

struct Sweep {
  const char* what;
  std::vector<std::string> args;
  std::vector<std::string> env;
};

TEST(CallFaults, EveryFailedCallEndsWithItsDocumentedStatusAndLine) {
#ifndef YUBIN_FAIL_NTH_CALL
  GTEST_SKIP() << "the failing library is built on Linux without the sanitizers only";
#else
  const std::string library = YUBIN_FAIL_NTH_CALL;
  if (library.find_first_of(" :") != std::string::npos) {
    GTEST_SKIP() << "LD_PRELOAD cuts the library's path at its blank or colon: " << library;
  }
  const std::string newMail = "\xe6\x96\xb0\xe7\x9d\x80";  // 新着, in UTF-8
  const std::vector<std::string> locale = {"LC_ALL=C.UTF-8", "MAILMSG=" + newMail};
  const Sweep sweeps[] = {
      {"-d", {"-d", "-f", "box.txt"}, {"USER=TARO"}},
      {"-b", {"-b", "-f", "BOX.TXT"}, {"USER=TARO"}},
      {"the usual check", {}, {"ETC=etc", "USER=TARO"}},
      {"NETWORK.DEF missing", {}, {"ETC=none", "USER=TARO"}},
  };
  TempDir dir;
  dir.Write("box.txt", Fixture("subject_listing.txt"));
  dir.Write("etc/NETWORK.DEF", "directory SpoolDir spool\r\n");
  dir.Write("spool/mail/TARO.txt", Fixture("one_read_two_unread.txt"));
  const std::string report = dir.path() + "/failed-call";
  long runs = 0;
  std::set<std::string> sites;
  for (const Sweep& sweep : sweeps) {
    RunOptions options;
    options.args = sweep.args;
    options.env = locale;
    options.env.insert(options.env.end(), sweep.env.begin(), sweep.env.end());
    options.cwd = dir.path();
    // A hang ends by the alarm, which the checks below take for the signal it is.
    options.inChild = [] { ::alarm(10); };
    const RunResult usual = RunBinary(options);
    options.env.push_back("LD_PRELOAD=" + library);
    options.env.push_back("YUBIN_FAIL_REPORT=" + report);
    for (long n = 1;; ++n) {
      ::unlink(report.c_str());
      options.env.push_back("YUBIN_FAIL_CALL=" + std::to_string(n));
      RunResult run = RunBinary(options);
      options.env.pop_back();
      ++runs;
      std::string failed = FileBytes(report);
      SCOPED_TRACE(std::string(sweep.what) + ", call " + std::to_string(n) + " (" + failed +
                   "): status " + std::to_string(run.status));
      if (failed.empty()) {  // the run made fewer calls: it is the usual one
        EXPECT_EQ(run.out, usual.out);
        EXPECT_EQ(run.status, usual.status);
        break;
      }
      sites.insert(failed);
      // RunBinary gives 128 + the signal's number; the program's own statuses there are
      // error numbers that none of these failures sets.
      ASSERT_FALSE(run.status > 128 && run.status < 128 + 64) << "a signal";
      if (run.out == usual.out && run.status == usual.status) continue;
      if (failed.starts_with("iconv ")) {
        EXPECT_EQ(run.status, usual.status) << testing::PrintToString(run.out);
        continue;
      }
      EXPECT_NE(run.status, 0) << testing::PrintToString(run.out);
      EXPECT_TRUE(IsDocumentedStop(run))
          << testing::PrintToString(run.out) << " " << testing::PrintToString(run.err);
    }
  }
  std::printf("fault sweep: %ld runs, %zu call sites\n", runs, sites.size());
#endif
}

}  // namespace
}  // namespace yubin::test
