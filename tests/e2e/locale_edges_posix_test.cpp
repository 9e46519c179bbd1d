// Under a UTF-8 or EUC-JP locale the arguments, the environment and file names are the
// locale's own characters: they reach the program as Shift_JIS, so a pipe carries Shift_JIS
// only and a terminal shows them as written. A string that does not convert exactly, and
// everything under "C", stays as its bytes.
#include <locale.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/run_binary.h"
#include "support/sanitized.h"
#include "support/temp_dir.h"
#include "support/test_files.h"

namespace yubin::test {
namespace {

// A word in Shift_JIS and as each locale writes it.
struct Word {
  std::string sjis;
  std::string utf8;
  std::string eucJp;
};

const Word kMail{"\x83\x81\x81\x5b\x83\x8b", "\xe3\x83\xa1\xe3\x83\xbc\xe3\x83\xab",
                 "\xa5\xe1\xa1\xbc\xa5\xeb"};  // メール
const Word kNewMail{"\x90\x56\x92\x85" + kMail.sjis, "\xe6\x96\xb0\xe7\x9d\x80" + kMail.utf8,
                    "\xbf\xb7\xc3\xe5" + kMail.eucJp};  // 新着メール
const Word kTaro{"\x91\xbe\x98\x59", "\xe5\xa4\xaa\xe9\x83\x8e", "\xc2\xc0\xcf\xba"};  // 太郎
// é, which code page 932 lacks, in UTF-8 and in EUC-JP (JIS X 0212)
const Word kAcute{"", "\xc3\xa9", "\x8f\xab\xb1"};

std::string Banner(const std::string& text) { return "\r\n" + text + "\r\n\r\n"; }

std::string NameLine(const std::string& name) { return "yubin: DataSet_Name: " + name + ".\r\n"; }

struct Locale {
  const char* name;
  std::vector<std::string> env;
  std::string Word::*form;
};

bool HasUtf8Locale() {
  locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  ::freelocale(locale);
  return true;
}

// ja_JP.EUC-JP, built once per test process into a folder of its own and reached through
// LOCPATH, so that nothing is installed on the machine. Empty where it cannot be built.
const std::string& EucJpLocales() {
  static TempDir dir;
  static const std::string path = [] {
    struct stat info;
    if (::stat("/usr/share/i18n/charmaps/EUC-JP.gz", &info) != 0 &&
        ::stat("/usr/share/i18n/charmaps/EUC-JP", &info) != 0) {
      return std::string();
    }
    std::string command =
        "localedef -i ja_JP -f EUC-JP '" + dir.path() + "/ja_JP.EUC-JP' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::string();
    dir.Write("locpath.supp", "leak:__argz_add_sep\n");
    return ::stat((dir.path() + "/ja_JP.EUC-JP/LC_CTYPE").c_str(), &info) == 0 ? dir.path()
                                                                               : std::string();
  }();
  return path;
}

#define SKIP_WITHOUT(locale)                                                              \
  if ((locale).env.empty()) {                                                             \
    GTEST_SKIP() << (locale).name                                                         \
                 << " is missing: C.UTF-8, or localedef and the EUC-JP charmap to build " \
                    "ja_JP.EUC-JP";                                                       \
  }

Locale Utf8() {
  if (!HasUtf8Locale()) return {"C.UTF-8", {}, &Word::utf8};
  return {"C.UTF-8", {"LC_ALL=C.UTF-8"}, &Word::utf8};
}

// The C library's newlocale keeps the list of folders it reads from LOCPATH for good, which
// LeakSanitizer would report at the end of every run of a sanitized build; the suppression
// names the C library's call that makes the list, and nothing of ours. Its path is quoted,
// since the options are cut at blanks.
Locale EucJp() {
  const std::string& locales = EucJpLocales();
  if (locales.empty()) return {"ja_JP.EUC-JP", {}, &Word::eucJp};
  return {"ja_JP.EUC-JP",
          {"LOCPATH=" + locales, "LC_ALL=ja_JP.EUC-JP",
           "LSAN_OPTIONS=suppressions=\"" + locales + "/locpath.supp\""},
          &Word::eucJp};
}

// A run in a fresh folder holding `files` (host names, as the locale writes them).
struct Case {
  const char* what;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<std::pair<std::string, std::string>> files;  // host name, bytes
  std::string input;
  std::string pipe;      // standard output into a pipe
  std::string terminal;  // at a terminal; empty: not run at one
  int status;
};

void ExpectRuns(const Locale& locale, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    TempDir dir;
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    for (bool terminal : {false, true}) {
      if (terminal && c.terminal.empty()) continue;
      RunOptions options;
      options.args = c.args;
      options.env = locale.env;
      options.env.insert(options.env.end(), c.env.begin(), c.env.end());
      options.input = c.input;
      options.cwd = dir.path();
      options.stdoutTerminal = terminal;
      RunResult result = RunBinary(options);
      const char* where = terminal ? "at a terminal" : "into a pipe";
      EXPECT_EQ(result.out, terminal ? c.terminal : c.pipe)
          << locale.name << ", " << c.what << ", " << where;
      EXPECT_EQ(result.status, c.status) << locale.name << ", " << c.what << ", " << where;
    }
  }
}

const std::string kBanner = Banner("[ YOU HAVE NEW MAIL ]");
const std::string kUtf8Spool = "\xe5\x8f\x97\xe4\xbf\xa1";  // 受信, in UTF-8

// NETWORK.DEF is data and never converted: a spool folder written there in UTF-8 is found
// by its bytes, under any locale.
Case Utf8SpoolDir() {
  return {"NETWORK.DEF names its spool folder in UTF-8",
          {"-d"},
          {"ETC=etc", "USER=TARO"},
          {{"etc/NETWORK.DEF", "directory SpoolDir " + kUtf8Spool + "\r\n"},
           {kUtf8Spool + "/mail/TARO.txt", ""}},
          "",
          NameLine(kUtf8Spool + "\\mail\\TARO.txt"),
          "",
          2};
}

std::vector<Case> LocaleCases(const Locale& locale) {
  auto in = [&locale](const Word& word) { return word.*locale.form; };
  const std::string mailbox = Fixture("location_unread.txt");
  return {
      {"MAILMSG in the locale's characters",
       {"-f"},
       {"MAILMSG=" + in(kNewMail)},
       {},
       mailbox,
       Banner(kNewMail.sjis),
       Banner(in(kNewMail)),
       0},
      {"MAILMSG in Shift_JIS",
       {"-f"},
       {"MAILMSG=" + kNewMail.sjis},
       {},
       mailbox,
       Banner(kNewMail.sjis),
       Banner(in(kNewMail)),
       0},
      {"MAILMSG with a character code page 932 lacks",
       {"-f"},
       {"MAILMSG=" + in(kMail) + in(kAcute)},
       {},
       mailbox,
       Banner(in(kMail) + in(kAcute)),
       "",
       0},
      {"-f with a name in the locale's characters",
       {"-d", "-f", in(kMail) + ".txt"},
       {},
       {{in(kMail) + ".txt", ""}},
       "",
       NameLine(kMail.sjis + ".txt"),
       NameLine(in(kMail) + ".txt"),
       2},
      {"-f with a name in Shift_JIS bytes",
       {"-f", kMail.sjis},
       {},
       {{kMail.sjis, mailbox}},
       "",
       kBanner,
       "",
       0},
      // Each converted string keeps its own bytes, and one without any ASCII byte converts too.
      {"MAILMSG beside a -f name, both in the locale's characters",
       {"-f", in(kMail) + ".txt"},
       {"MAILMSG=" + in(kNewMail)},
       {{in(kMail) + ".txt", mailbox}},
       "",
       Banner(kNewMail.sjis),
       Banner(in(kNewMail)),
       0},
      {"-f with a name of no ASCII byte",
       {"-d", "-f", in(kMail)},
       {},
       {{in(kMail), ""}},
       "",
       NameLine(kMail.sjis),
       NameLine(in(kMail)),
       2},
      {"ETC names a folder in the locale's characters",
       {},
       {"ETC=" + in(kTaro) + "/etc", "USER=TARO"},
       {{in(kTaro) + "/etc/NETWORK.DEF", "directory SpoolDir spool\r\n"},
        {"spool/mail/TARO.txt", mailbox}},
       "",
       kBanner,
       "",
       0},
      Utf8SpoolDir(),
  };
}

TEST(LocaleEdges, TakeUtf8InAndGiveShiftJisOut) {
  Locale locale = Utf8();
  SKIP_WITHOUT(locale);
  ExpectRuns(locale, LocaleCases(locale));
}

TEST(LocaleEdges, TakeEucJpInAndGiveShiftJisOut) {
  Locale locale = EucJp();
  SKIP_WITHOUT(locale);
  ExpectRuns(locale, LocaleCases(locale));
}

// The program's own path is converted with the rest of the start: a program file named in
// the locale's characters names itself in Shift_JIS. The name ends at the first dot of the
// whole path, and a path that is not all text of the locale is not converted at all, so the
// temporary folder's path must hold no dot, and outside UTF-8 no byte beyond ASCII.
void ExpectTheOwnPathConverted(const Locale& locale) {
  TempDir dir;
  if (dir.path().find('.') != std::string::npos) {
    GTEST_SKIP() << "the temporary folder " << dir.path()
                 << " holds a dot, where the program's name would end";
  }
  bool ascii = std::all_of(dir.path().begin(), dir.path().end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && locale.form != &Word::utf8) {
    GTEST_SKIP() << "the temporary folder " << dir.path()
                 << " holds bytes beyond ASCII, which are no " << locale.name
                 << " text, so the program's path is not converted";
  }
  std::string program = dir.path() + "/" + kMail.*locale.form;
  std::filesystem::copy_file(BinaryPath(), program);
  std::filesystem::permissions(program, std::filesystem::perms(0755));
  dir.Write("box.txt", "");
  RunOptions options;
  options.binary = program;
  options.args = {"-d", "-f", "box.txt"};
  options.env = locale.env;
  options.cwd = dir.path();
  RunResult result = RunBinary(options);
  EXPECT_EQ(result.out, kMail.sjis + ": DataSet_Name: box.txt.\r\n");
  EXPECT_EQ(result.status, 2);
}

TEST(LocaleEdges, TakeTheProgramsOwnPathInUtf8) {
  Locale locale = Utf8();
  SKIP_WITHOUT(locale);
  ExpectTheOwnPathConverted(locale);
}

TEST(LocaleEdges, TakeTheProgramsOwnPathInEucJp) {
  Locale locale = EucJp();
  SKIP_WITHOUT(locale);
  ExpectTheOwnPathConverted(locale);
}

// Seven cells of JIS X 0208 have two Unicode forms, the JIS one that input methods and the C
// library's EUC-JP and Shift_JIS converters write, and the one code page 932 uses. Either
// stands for the cell; a terminal shows code page 932's.
TEST(LocaleEdges, TakeBothUnicodeFormsOfTheSevenCellsInUtf8) {
  Locale locale = Utf8();
  SKIP_WITHOUT(locale);
  const std::string mailbox = Fixture("location_unread.txt");
  const std::string jisWave = "\xe3\x80\x9c";    // 〜 U+301C
  const std::string cp932Wave = "\xef\xbd\x9e";  // ～ U+FF5E
  const std::string jisName = kMail.utf8 + jisWave + ".txt";
  const std::string cp932Name = kMail.utf8 + cp932Wave + ".txt";
  const std::string ari = "\xe3\x81\x82\xe3\x82\x8a";  // あり
  // ¥ U+00A5 has no cell: the C library gives it the code of "\", which comes back as "\".
  const std::string yen = "\xc2\xa5";
  ExpectRuns(
      locale,
      {
          {"MAILMSG with the JIS wave dash",
           {"-f"},
           {"MAILMSG=" + kNewMail.utf8 + jisWave + ari},
           {},
           mailbox,
           Banner("\x90\x56\x92\x85\x83\x81\x81\x5b\x83\x8b\x81\x60\x82\xa0\x82\xe8"),
           Banner(kNewMail.utf8 + cp932Wave + ari),
           0},
          {"MAILMSG with all seven in their JIS forms",
           {"-f"},
           // 〜−‖—¢£¬
           {"MAILMSG=\xe3\x80\x9c\xe2\x88\x92\xe2\x80\x96\xe2\x80\x94\xc2\xa2\xc2\xa3\xc2\xac"},
           {},
           mailbox,
           Banner("\x81\x60\x81\x7c\x81\x61\x81\x5c\x81\x91\x81\x92\x81\xca"),
           // ～－∥―￠￡￢
           Banner("\xef\xbd\x9e\xef\xbc\x8d\xe2\x88\xa5\xe2\x80\x95\xef\xbf\xa0\xef\xbf\xa1"
                  "\xef\xbf\xa2"),
           0},
          {"MAILMSG with the yen sign",
           {"-f"},
           {"MAILMSG=" + kNewMail.utf8 + yen + "100"},
           {},
           mailbox,
           Banner(kNewMail.utf8 + yen + "100"),
           // its bytes read as code page 932: 譁ｰ逹?繝｡繝ｼ繝ｫﾂ･100
           Banner("\xe8\xad\x81\xef\xbd\xb0\xe9\x80\xb9?"
                  "\xe7\xb9\x9d\xef\xbd\xa1\xe7\xb9\x9d\xef\xbd\xbc"
                  "\xe7\xb9\x9d\xef\xbd\xab\xef\xbe\x82\xef\xbd\xa5"
                  "100"),
           0},
          {"-f with the JIS form opens a file named with it",
           {"-f", jisName},
           {},
           {{jisName, mailbox}},
           "",
           kBanner,
           kBanner,
           0},
          {"-f with the JIS form opens a file named with code page 932's form",
           {"-f", jisName},
           {},
           {{cp932Name, mailbox}},
           "",
           kBanner,
           kBanner,
           0},
          {"-f with code page 932's form opens a file named with the JIS form",
           {"-d", "-f", cp932Name},
           {},
           {{jisName, ""}},
           "",
           NameLine(kMail.sjis + "\x81\x60.txt"),
           NameLine(cp932Name),
           2},
          {"-f opens the JIS form where both files are there",
           {"-f", jisName},
           {},
           {{jisName, mailbox}, {cp932Name, ""}},
           "",
           kBanner,
           kBanner,
           0},
          {"-f opens code page 932's form where both files are there",
           {"-f", cp932Name},
           {},
           {{jisName, ""}, {cp932Name, mailbox}},
           "",
           kBanner,
           kBanner,
           0},
      });
}

// Under an address-space limit that lets the program run but leaves the locale or iconv
// too little to set the conversion up, a string that needs it ends the run with runtime
// error 203: from the smallest limit to one that is ample, a run gives the converted banner,
// whole, or that error, or never gets to the run at all, and never puts UTF-8 into a pipe;
// a run whose strings are all ASCII needs no conversion and goes on.
TEST(LocaleEdges, AConversionWithoutMemoryForItEndsWithRuntimeError203) {
  if (kSanitized) GTEST_SKIP() << "a sanitized build cannot start under these limits";
  Locale locale = Utf8();
  SKIP_WITHOUT(locale);
  const std::string converted = Banner(kNewMail.sjis);
  bool sawError = false;
  bool sawConverted = false;
  // Up to 1 MiB past the first limit that converts: above it every limit leaves the same room.
  rlim_t end = 16384;
  for (rlim_t kib = 2048; kib <= end; kib += 32) {
    RunOptions options;
    options.args = {"-f"};
    options.env = {"LC_ALL=C.UTF-8", "MAILMSG=" + kNewMail.utf8};
    options.input = Fixture("location_unread.txt");
    options.inChild = [kib] {
      rlimit value{kib * 1024, kib * 1024};
      if (::setrlimit(RLIMIT_AS, &value) != 0) ::_exit(124);
    };
    RunResult run = RunBinary(options);
    SCOPED_TRACE(std::to_string(kib) + " KiB: status " + std::to_string(run.status));
    if (run.status == 127 || run.status == 128 + SIGSEGV) continue;
    if (run.status == 203) {
      EXPECT_TRUE(run.out == "Runtime error 203 at TakeProcessStart locale\r\n" ||
                  run.out == "Runtime error 203 at RunProcess\r\n" ||
                  run.out == "Runtime error 203 at TakeProcessStart stack\r\n")
          << testing::PrintToString(run.out);
      if (run.out == "Runtime error 203 at TakeProcessStart locale\r\n") {
        sawError = true;
        // A string of ASCII alone needs no conversion, and runs under the same limit.
        options.env = {"LC_ALL=C.UTF-8"};
        RunResult ascii = RunBinary(options);
        EXPECT_EQ(ascii.out, kBanner);
        EXPECT_EQ(ascii.status, 0);
      }
      continue;
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, converted);
    sawConverted = sawConverted || run.out == converted;
    if (sawConverted) end = std::min(end, kib + 1024);
  }
  EXPECT_TRUE(sawError) << "some limit lets the run start without the conversion";
  EXPECT_TRUE(sawConverted) << "the sweep ends where the conversion is set up";
}

// A converter the C library does not have, or a locale that is not installed, is no lack
// of memory: the strings stay as their bytes.
TEST(LocaleEdges, AMissingConverterOrLocaleLeavesTheBytes) {
  TempDir gconv;
  gconv.Write("gconv-modules", "alias CP932// NO-SUCH-SET//\n");
  Case banner{"MAILMSG in UTF-8",
              {"-f"},
              {"MAILMSG=" + kNewMail.utf8},
              {},
              Fixture("location_unread.txt"),
              Banner(kNewMail.utf8),
              "",
              0};
  ExpectRuns({"a locale that is not installed", {"LC_ALL=xx_XX.UTF-8"}, &Word::utf8}, {banner});
  Locale locale = Utf8();
  SKIP_WITHOUT(locale);
  locale.env.push_back("GCONV_PATH=" + gconv.path());
  ExpectRuns(locale, {banner});
}

// Under "C" every string is its bytes, as before: a pipe and a terminal get the UTF-8 as it
// was given.
TEST(LocaleEdges, PassBytesUnchangedUnderC) {
  Locale c{"C", {"LC_ALL=C"}, &Word::utf8};
  const std::string mailbox = Fixture("location_unread.txt");
  ExpectRuns(c, {
                    {"MAILMSG in UTF-8",
                     {"-f"},
                     {"MAILMSG=" + kNewMail.utf8},
                     {},
                     mailbox,
                     Banner(kNewMail.utf8),
                     Banner(kNewMail.utf8),
                     0},
                    {"-f with a name in UTF-8",
                     {"-d", "-f", kMail.utf8},
                     {},
                     {{kMail.utf8, ""}},
                     "",
                     NameLine(kMail.utf8),
                     NameLine(kMail.utf8),
                     2},
                    {"-f with a name in Shift_JIS bytes",
                     {"-d", "-f", kMail.sjis},
                     {},
                     {{kMail.sjis, ""}},
                     "",
                     NameLine(kMail.sjis),
                     NameLine(kMail.sjis),
                     2},
                    Utf8SpoolDir(),
                });
}

}  // namespace
}  // namespace yubin::test
