// The whole run in-process, through the same stop mechanism as main: the input gives the
// command line, the environment and the mailbox bytes (served as standard input). Checks
// that the run ends with one of the program's statuses and the output that goes with it,
// that every output line ends in CR LF, and that a second run of the same input, with the
// mailbox read a few bytes at a time as a pipe may give it, writes the same bytes and ends
// with the same status (no state survives a run, and reading does not depend on pieces).
//
// Input layout: the command line up to the first NUL, split at every byte of 32 or below as
// the platform splits it; then the environment up to the next NUL, one NAME=value string per
// LF; then the mailbox. File names resolve inside a private tree (see SetUpTree), so a run
// can only open files made for it there; names climbing out of it with ".." are rejected.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/host_files.h"
#include "platform/process.h"
#include "run/yubin_main.h"
#include "support/in_process.h"
#include "support/piece_reader.h"
#include "support/temp_dir.h"

namespace yubin::fuzz {
namespace {

void WriteTreeFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

// A root for names that start with "\" and the current directory for the others: a
// NETWORK.DEF under \ETC naming c:/spool, mailboxes for TARO and POSTMAST, and a read-only
// \NETWORK.DEF that the existence test passes over.
void SetUpTree() {
  static bool done = false;
  if (done) return;
  done = true;
  // A private tree for this fuzz process, removed when it ends.
  static const test::TempDir tree;
  const std::string& base = tree.path();
  ::mkdir((base + "/etc").c_str(), 0755);
  ::mkdir((base + "/spool").c_str(), 0755);
  ::mkdir((base + "/spool/mail").c_str(), 0755);
  WriteTreeFile(base + "/etc/network.def", "# spool\r\ndirectory SpoolDir c:/spool\r\n");
  WriteTreeFile(base + "/network.def", "directory\tSpoolDir\td:/elsewhere\r\n");
  ::chmod((base + "/network.def").c_str(), 0444);
  const char* mailbox =
      "From taro@example.co.jp Mon Jan  3 12:34:56 1994\r\nStatus: RO\r\n\r\nread\r\n"
      "From hanako@example.co.jp Tue, 04 Jan 1994 09:05:00 +0900\r\nSubject: hi\r\n\r\n";
  WriteTreeFile(base + "/spool/mail/TARO.txt", mailbox);
  WriteTreeFile(base + "/spool/mail/POSTMAST.txt", "");
  platform::SetRootDirectory(base);
  if (::chdir(base.c_str()) != 0) std::abort();
}

struct Input {
  platform::HeldStart start;
  std::string_view mailbox;
};

std::string_view TakeUntil(std::string_view& rest, char end) {
  std::size_t at = rest.find(end);
  std::string_view piece = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
  return piece;
}

bool Climbs(std::string_view text) { return text.find("..") != std::string_view::npos; }

bool ParseInput(std::string_view bytes, Input& input) {
  std::string_view commandLine = TakeUntil(bytes, '\0');
  std::string_view environment = TakeUntil(bytes, '\0');
  input.mailbox = bytes;
  input.start.ownPath = "/usr/local/bin/yubin";
  std::string word;
  for (char c : commandLine) {
    if (static_cast<unsigned char>(c) <= 32) {
      if (!word.empty()) input.start.arguments.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) input.start.arguments.push_back(word);
  while (!environment.empty()) {
    std::string entry(TakeUntil(environment, '\n'));
    std::erase(entry, '\r');
    if (entry.empty()) continue;
    input.start.environment.push_back(entry);
  }
  for (const auto& a : input.start.arguments) {
    if (Climbs(a)) return false;
  }
  for (const auto& e : input.start.environment) {
    if (Climbs(e)) return false;
  }
  return true;
}

struct Outcome {
  int status;
  std::string out;
};

Outcome RunOnce(Input& input, std::size_t piece) {
  input.start.Set();
  test::ServedStandardInput served(std::string(input.mailbox), piece);
  int status = 0;
  // Through RunToEnd, as main ends a run.
  test::InProcessResult run = test::RunInProcess([&] { status = platform::RunToEnd(RunYubin); });
  return {status, run.out};
}

bool HasOptionArgument(const Input& input) {
  for (const auto& a : input.start.arguments) {
    if (a[0] == '-' || a[0] == '/') return true;
  }
  return false;
}

std::size_t CountLines(std::string_view out) {
  std::size_t lines = 0;
  for (std::size_t at = out.find("\r\n"); at != std::string_view::npos;
       at = out.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

void CheckOutcome(const Input& input, const Outcome& run) {
  const std::string& out = run.out;
  FUZZ_CHECK(run.status == 0 || run.status == 1 || run.status == 2 || run.status == 5);
  FUZZ_CHECK(AllLinesEndInCrLf(out));
  if (run.status == 1) FUZZ_CHECK(EndsWith(out, "MIME Decode ERROR\r\n"));
  if (run.status == 5) {
    FUZZ_CHECK(EndsWith(out,
                        " \x82\xcc\x93\xfc\x97\xcd\x82\xaa\x8f\x6f\x97\x88\x82\xdc\x82\xb9\x82\xf1."
                        "\r\n") ||  // の入力が出来ません.
               EndsWith(out, ": ABNORMAL END\r\n") ||
               EndsWith(out, ":      2: B:\\NETWORK.DEF\r\n"));
  }
  if (!HasOptionArgument(input)) {
    // Without options the banner is all that can be written, and only with new mail.
    if (run.status == 2) FUZZ_CHECK(out.empty());
    if (run.status == 0) {
      FUZZ_CHECK(CountLines(out) == 3);
      FUZZ_CHECK(out.starts_with("\r\n"));
      FUZZ_CHECK(EndsWith(out, "\r\n\r\n"));
    }
  }
}

}  // namespace
}  // namespace yubin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yubin::fuzz;
  SetUpTree();
  Input input;
  if (!ParseInput(std::string_view(reinterpret_cast<const char*>(data), size), input)) return -1;
  Outcome first = RunOnce(input, 0);
  CheckOutcome(input, first);
  // The piece size follows from the input, so that a finding replays as it was found.
  Outcome second = RunOnce(input, 1 + size % 61);
  FUZZ_CHECK(second.status == first.status);
  FUZZ_CHECK(second.out == first.out);
  return 0;
}
