// Letter case in names, end to end: a mailbox named with -f, or a spool folder from
// NETWORK.DEF, that is missing as written opens under the name that differs from it in the
// case of single-byte letters only. The second byte of a double-byte character is no letter,
// whatever its value: ア (83 41) and ヂ (83 61) are two names. Under a UTF-8 locale a name
// on disk in these bytes, which are no UTF-8, opens only as written.
#include <locale.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

const std::string kA = "\x83\x41";   // ア
const std::string kDi = "\x83\x61";  // ヂ

bool HasLocale(const char* name) {
  locale_t locale = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  ::freelocale(locale);
  return true;
}

TEST(LetterCase, FoldsSingleByteLettersAndKeepsDoubleByteCharactersWhole) {
  struct {
    const char* what;
    std::string file;      // the one mailbox there is, under the current folder
    std::string spoolDir;  // NETWORK.DEF's spool folder; empty: the mailbox is named with -f
    std::string name;      // what the run opens: the -f name, or the path from the spool
    bool opens;            // under "C"
    bool opensUtf8;        // under C.UTF-8, where a name that is no UTF-8 has no text to match
  } cases[] = {
      {"ASCII letters", "box.txt", "", "BOX.TXT", true, true},
      {"the last letter", "zbox.txt", "", "ZBOX.TXT", true, true},
      {"a double-byte character beside letters", kA + "box.txt", "", kA + "BOX.txt", true, false},
      {"a double-byte character as written", kA + "box.txt", "", kA + "box.txt", true, true},
      {"a second byte is no letter", kDi + ".txt", "", kA + ".txt", false, false},
      {"a spool folder, letters", "spool/mail/TARO.txt", "SPOOL", "SPOOL\\mail\\TARO.txt", true,
       true},
      {"a spool folder, a second byte", kDi + "/mail/TARO.txt", kA, kA + "\\mail\\TARO.txt", false,
       false},
  };
  for (const char* locale : {"C", "C.UTF-8"}) {
    if (!HasLocale(locale)) GTEST_SKIP() << "no " << locale << " locale on this machine";
    for (const auto& c : cases) {
      TempDir dir;
      dir.Write(c.file, Fixture("second_of_three_unread.txt"));
      RunOptions options;
      options.cwd = dir.path();
      options.env = {std::string("LC_ALL=") + locale, "USER=TARO"};
      if (c.spoolDir.empty()) {
        options.args = {"-f", c.name};
      } else {
        dir.Write("etc/NETWORK.DEF", "directory SpoolDir " + c.spoolDir + "\r\n");
        options.env.emplace_back("ETC=etc");
      }
      RunResult result = RunBinary(options);
      bool opens = std::string_view(locale) == "C" ? c.opens : c.opensUtf8;
      std::string out = opens ? contract::kBanner : "yubin: " + c.name + contract::kCannotOpen;
      EXPECT_EQ(result.out, out) << c.what << ", " << locale;
      EXPECT_EQ(result.status, opens ? 0 : 5) << c.what << ", " << locale;
    }
  }
}

}  // namespace
}  // namespace yubin::test
