// At a terminal the output is shown in the terminal's own character set; into a pipe, or at
// a terminal whose set is not known to hold Japanese, it stays the Shift_JIS bytes.
#include <locale.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/test_files.h"

namespace yubin::test {
namespace {

// A piece of the expected output as the bytes written and as UTF-8 at a terminal.
struct Shown {
  std::string sjis;
  std::string utf8;
};

Shown operator+(const Shown& a, const Shown& b) { return {a.sjis + b.sjis, a.utf8 + b.utf8}; }
Shown Ascii(const std::string& text) { return {text, text}; }

const Shown kRead{" \x8a\xf9\x93\xc7 ", " \xe6\x97\xa2\xe8\xaa\xad "};    // 既読
const Shown kUnread{" \x96\xa2\x93\xc7 ", " \xe6\x9c\xaa\xe8\xaa\xad "};  // 未読
const Shown kMon{"\x8c\x8e", "\xe6\x9c\x88"};                             // 月
const Shown kTue{"\x89\xce", "\xe7\x81\xab"};                             // 火
const Shown kWed{"\x90\x85", "\xe6\xb0\xb4"};                             // 水
const Shown kHello{"\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd",
                   "\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf"};  // こんにちは
const Shown kKanji{"\x8a\xbf\x8e\x9a", "\xe6\xbc\xa2\xe5\xad\x97"};                  // 漢字
const Shown kAiueo{"\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8",
                   "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\xe3\x81\x8a"};  // あいうえお
// あい and the first byte of う, where the subject column ends: "?" on the screen.
const Shown kCutAiu{"\x82\xa0\x82\xa2\x82", "\xe3\x81\x82\xe3\x81\x84?"};
const Shown kCrLf = Ascii("\r\n");
const Shown kBanner = Ascii("\r\n[ YOU HAVE NEW MAIL ]\r\n\r\n");

Shown ReadLine(const Shown& subject) {
  return kRead + Ascii("94/01/ 3(") + kMon + Ascii(") 12:34 taro@example    ") + subject + kCrLf;
}

bool HasUtf8Locale() {
  locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  ::freelocale(locale);
  return true;
}

RunResult Run(const std::string& input, const std::vector<std::string>& env, bool terminal) {
  RunOptions options;
  options.args = {"-b", "-d", "-f"};
  options.input = input;
  options.env = env;
  options.stdoutTerminal = terminal;
  return RunBinary(options);
}

// A GCONV_PATH folder that makes the output's sets aliases of a set without a module, so
// the GNU C library cannot open a terminal's conversion: a real failure of iconv_open.
const std::string& NoConversionPath() {
  static const TempDir dir;
  static const std::string path =
      (dir.Write("gconv-modules", "alias CP932// NO-SUCH-SET//\nalias SHIFT_JIS// NO-SUCH-SET//\n"),
       dir.path());
  return path;
}

// Shows `expected` through the terminal in UTF-8, and as bytes into a pipe and at a terminal
// whose locale is "C" or whose conversion the C library cannot open.
void ExpectShown(const std::string& input, const Shown& expected, int status) {
  // Without the locale on the machine, a terminal gets the bytes as they are.
  const std::string& utf8 = HasUtf8Locale() ? expected.utf8 : expected.sjis;
  struct {
    const char* where;
    std::vector<std::string> env;
    bool terminal;
    const std::string& out;
  } runs[] = {
      {"UTF-8 terminal", {"LC_ALL=C.UTF-8", "USER=TARO"}, true, utf8},
      {"UTF-8 terminal through LANG", {"LANG=C.UTF-8", "USER=TARO"}, true, utf8},
      {"pipe", {"LC_ALL=C.UTF-8", "USER=TARO"}, false, expected.sjis},
      {"terminal in the C locale", {"LC_ALL=C", "USER=TARO"}, true, expected.sjis},
      {"terminal without a locale", {"USER=TARO"}, true, expected.sjis},
      {"terminal of a missing locale", {"LC_ALL=ja_JP.SJIS", "USER=TARO"}, true, expected.sjis},
      {"UTF-8 terminal without the conversion",
       {"LC_ALL=C.UTF-8", "GCONV_PATH=" + NoConversionPath(), "USER=TARO"},
       true,
       expected.sjis},
  };
  for (const auto& run : runs) {
    RunResult result = Run(input, run.env, run.terminal);
    EXPECT_EQ(result.out, run.out) << run.where;
    EXPECT_EQ(result.err, "") << run.where;
    EXPECT_EQ(result.status, status) << run.where;
  }
}

// The width a terminal gives a line: two columns for each three-byte UTF-8 character (the
// outputs here hold only wide ones), one for every other byte.
std::size_t Columns(const std::string& utf8) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (static_cast<unsigned char>(utf8[i]) >= 0xe0) {
      columns += 2;
      i += 2;
    } else {
      ++columns;
    }
  }
  return columns;
}

TEST(Terminal, ShowsLabelsWeekdaysAndTheBannerInUtf8) {
  ExpectShown(Fixture("one_read_two_unread.txt"),
              Ascii("yubin: DataSet_Name: .\r\n") + kRead + Ascii("94/01/ 3(") + kMon +
                  Ascii(") 12:34 taro@example    read one\r\n") + kBanner + Ascii("001 94/01/04(") +
                  kTue + Ascii(") 09:05 hanako@mail     unread one\r\n") + kUnread +
                  Ascii("94/01/04(") + kTue + Ascii(") 09:05 hanako@mail     unread one\r\n") +
                  Ascii("002 94/01/ 5(") + kWed + Ascii(") 18:20 jiro@example    unread two\r\n") +
                  kUnread + Ascii("94/01/ 5(") + kWed +
                  Ascii(") 18:20 jiro@example    unread two\r\n"),
              0);
}

TEST(Terminal, ShowsDecodedSubjectsAndAQuestionMarkForHalfACharacter) {
  Shown cut = ReadLine(Ascii("ab") + kAiueo + kAiueo + kAiueo + kCutAiu);
  ExpectShown(Fixture("subject_listing.txt"),
              Ascii("yubin: DataSet_Name: .\r\n") + ReadLine(Ascii("Meeting at ten")) +
                  ReadLine(kHello) + ReadLine(kHello) + ReadLine(kHello + Ascii(" and ") + kHello) +
                  ReadLine(Ascii("Re: ") + kKanji) + ReadLine(kHello) + cut,
              2);
  EXPECT_EQ(Columns(cut.utf8), cut.sjis.size()) << "the cut line keeps its width";
}

TEST(Terminal, ShowsAQuestionMarkForHalfACharacterCutFromTheSender) {
  // 日本語のかなかな, sixteen bytes before "@": the sender column ends inside the last な.
  const std::string mailbox =
      "From \x93\xfa\x96\x7b\x8c\xea\x82\xcc\x82\xa9\x82\xc8\x82\xa9\x82\xc8@x.jp"
      " Mon Jan  3 12:34:56 1994\r\nStatus: RO\r\nSubject: x\r\n\r\nbody\r\n";
  Shown line =
      kRead + Ascii("94/01/ 3(") + kMon + Ascii(") 12:34 ") +
      Shown{
          "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x82\xa9\x82\xc8\x82\xa9\x82",
          "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x81\x8b\xe3\x81\xaa\xe3\x81\x8b?"} +
      Ascii(" x\r\n");
  ExpectShown(mailbox, Ascii("yubin: DataSet_Name: .\r\n") + line, 2);
  EXPECT_EQ(Columns(line.utf8), line.sjis.size()) << "the sender line keeps its width";
}

// The screen converts a flush in pieces, and each converted piece goes out in pieces again:
// a listing of every length around their ends arrives whole.
TEST(Terminal, ShowsAListingWholeWhateverItsLengthAtThePieceEnds) {
  const Shown header = Ascii("yubin: DataSet_Name: .\r\n");
  const std::size_t line = ReadLine(Ascii("")).sjis.size();
  for (std::size_t length : {4095, 4096, 4097, 8191, 8192, 8193}) {
    // Read messages whose subjects (1 to 37 bytes) share out what the lines leave.
    std::size_t count = (length - header.sjis.size() + line + 36) / (line + 37);
    std::size_t subjects = length - header.sjis.size() - count * line;
    std::string mailbox;
    Shown expected = header;
    for (std::size_t i = 0; i < count; ++i) {
      std::string subject(subjects / count + (i < subjects % count ? 1 : 0), 'a' + i % 26);
      mailbox +=
          "From taro@example.co.jp Mon Jan  3 12:34:56 1994\r\nStatus: RO\r\nSubject: " + subject +
          "\r\n\r\nbody\r\n";
      expected = expected + ReadLine(Ascii(subject));
    }
    ASSERT_EQ(expected.sjis.size(), length);
    SCOPED_TRACE(std::to_string(length) + " bytes");
    ExpectShown(mailbox, expected, 2);
  }
}

TEST(Terminal, ShowsTheHelpTextInUtf8) {
  if (MachineHasNetworkDef()) GTEST_SKIP() << "this machine has its own NETWORK.DEF";
  if (!HasUtf8Locale()) GTEST_SKIP() << "no C.UTF-8 locale on this machine";
  TempDir dir;
  RunOptions options;
  options.args = {"-d"};
  options.env = {"LC_ALL=C.UTF-8"};
  options.cwd = dir.path();
  options.stdoutTerminal = true;
  RunResult result = RunBinary(options);
  // The help text's "\" (paths) stay backslashes.
  EXPECT_EQ(result.out, Fixture("netdef_help_text_utf8.txt"));
  EXPECT_EQ(result.status, 5);
}

// Writes the first `count` bytes of the child's input while it reads them, taking what it
// shows meanwhile, and then hangs its terminal up: every later write of the child fails,
// while it still knows it is at a terminal. The rest of the input follows in WaitBinary.
void FeedThenHangUp(Child& child, const std::string& input, std::size_t count) {
  std::size_t fed = 0;
  char shown[65536];
  while (fed < count) {
    pollfd fds[2] = {{child.input, POLLOUT, 0}, {child.output, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if ((fds[0].revents & POLLOUT) != 0) {
      // No more than a pipe takes at once, so the write never waits on a child that is
      // itself waiting for its terminal to be read.
      std::size_t piece = count - fed < 4096 ? count - fed : 4096;
      ssize_t n = ::write(child.input, input.data() + fed, piece);
      if (n > 0) fed += static_cast<std::size_t>(n);
    }
    if ((fds[1].revents & POLLIN) != 0 && ::read(child.output, shown, sizeof shown) < 0) break;
  }
  ::close(child.output);
  child.output = -1;
  child.pendingInput = input.substr(fed);
}

// A terminal that goes away while the listing is written: the same runtime error stop, with
// the system's number, whether the output was being converted or not.
TEST(Terminal, AFailedWriteIsTheSameStopAsWithoutConversion) {
  std::string mailbox;
  while (mailbox.size() < 512 * 1024) mailbox += Fixture("one_read_two_unread.txt");
  RunResult results[2];
  const char* locales[2] = {"LC_ALL=C.UTF-8", "LC_ALL=C"};
  for (int i = 0; i < 2; ++i) {
    RunOptions options;
    options.args = {"-d", "-f"};
    options.env = {locales[i], "USER=TARO"};
    options.stdoutTerminal = true;
    Child child = StartBinary(options);
    FeedThenHangUp(child, mailbox, 256 * 1024);
    results[i] = WaitBinary(child);
  }
  EXPECT_EQ(results[0].err.substr(0, 22), "Runtime error 005 at W") << results[0].err;
  EXPECT_EQ(results[0].err, results[1].err);
  EXPECT_EQ(results[0].status, 5);
  EXPECT_EQ(results[1].status, 5);
}

}  // namespace
}  // namespace yubin::test
