// Names as they stand on disk under a UTF-8 locale, end to end: -f, USER, ETC and the spool
// folder open the file the user named, whichever of the two Unicode forms of the seven
// two-form cells (〜 U+301C and ～ U+FF5E here) the user and the disk wrote. The name as typed
// opens first; otherwise each folder and the file are matched by their text in code page
// 932, the same text before the same ignoring letter case, the lowest in byte order among
// equals. A name with no text in code page 932 (café) matches nothing.
#include <locale.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

const std::string kJis = "\xe3\x80\x9c";  // 〜 U+301C
const std::string kCp = "\xef\xbd\x9e";   // ～ U+FF5E

bool HasUtf8Locale() {
  locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  ::freelocale(locale);
  return true;
}

TEST(DiskNames, OpenTheFileNamedInEitherFormOfTheSevenCells) {
  if (!HasUtf8Locale()) GTEST_SKIP() << "no C.UTF-8 locale on this machine";
  const std::string mailbox = Fixture("second_of_three_unread.txt");
  const std::string netdef = "etc/NETWORK.DEF";
  struct {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<std::pair<std::string, std::string>> files;  // host name, bytes
    std::string out;
    int status;
  } cases[] = {
      {"-f with both forms, as on disk",
       {"-f", kJis + kCp + ".txt"},
       {},
       {{kJis + kCp + ".txt", mailbox}},
       contract::kBanner,
       0},
      {"-f with both forms, the disk's the other way",
       {"-f", kJis + kCp + ".txt"},
       {},
       {{kCp + kJis + ".txt", mailbox}},
       contract::kBanner,
       0},
      {"-f, a folder in one form and the file in the other",
       {"-f", kCp + "/" + kJis + ".txt"},
       {},
       {{kJis + "/" + kCp + ".txt", mailbox}},
       contract::kBanner,
       0},
      {"-f as typed before the other form in another case",
       {"-f", kJis + "a.txt"},
       {},
       {{kJis + "a.txt", mailbox}, {kCp + "A.txt", ""}},
       contract::kBanner,
       0},
      {"-f as typed before the lower JIS form",
       {"-f", kCp + "a.txt"},
       {},
       {{kJis + "a.txt", mailbox}, {kCp + "a.txt", ""}},
       "",
       2},
      {"-f, the same text before the same ignoring case",
       {"-f", "X/" + kJis + "a.txt"},
       {},
       {{"x/" + kJis + "A.txt", mailbox}, {"x/" + kCp + "a.txt", ""}},
       "",
       2},
      {"-f café.txt as typed",
       {"-f", "caf\xc3\xa9.txt"},
       {},
       {{"caf\xc3\xa9.txt", mailbox}, {"caf\xef\xbe\x83\xef\xbd\xa9.txt", ""}},
       contract::kBanner,
       0},
      {"café.txt matches no other case",
       {"-f", "CAF\xc3\xa9.txt"},
       {},
       {{"caf\xc3\xa9.txt", mailbox}},
       "yubin: CAF\xc3\xa9.txt" + contract::kCannotOpen,
       5},
      {"-f with half-width katakana, three bytes each in UTF-8",
       {"-f", "\xef\xbd\xb1\xef\xbd\xb2.txt"},
       {},
       {{"\xef\xbd\xb1\xef\xbd\xb2.txt", mailbox}},
       contract::kBanner,
       0},  // ｱｲ.txt
      {"a spool folder in half-width katakana",
       {},
       {"ETC=etc", "USER=TARO"},
       {{netdef, "directory SpoolDir \xb1\xb2\r\n"},
        {"\xef\xbd\xb1\xef\xbd\xb2/mail/taro.txt", mailbox}},
       contract::kBanner,
       0},
      {"ETC, the spool folder and USER each in the other form",
       {},
       {"ETC=etc" + kJis, "USER=" + kJis + kCp},
       {{"etc" + kCp + "/NETWORK.DEF", "directory SpoolDir sp\x81\x60\r\n"},
        {"sp" + kJis + "/mail/" + kCp + kJis + ".txt", mailbox}},
       contract::kBanner,
       0},
      {"USER as typed before the other form",
       {},
       {"ETC=etc", "USER=" + kCp},
       {{netdef, "directory SpoolDir spool\r\n"},
        {"spool/mail/" + kJis + ".txt", mailbox},
        {"spool/mail/" + kCp + ".txt", ""}},
       "",
       2},
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    RunOptions options;
    options.cwd = dir.path();
    options.args = c.args;
    options.env = {"LC_ALL=C.UTF-8"};
    options.env.insert(options.env.end(), c.env.begin(), c.env.end());
    RunResult result = RunBinary(options);
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
  }
}

}  // namespace
}  // namespace yubin::test
