// Under an address-space limit a locale or a converter that could not be loaded for want of
// memory is no missing one: from a limit too small to load the program to one that is ample,
// a run gives the converted text, or runtime error 203, or never starts, and never puts the
// locale's own bytes into a pipe. Bytes pass unchanged only where the locale or the
// converter is truly not there.
#include <gtest/gtest.h>

#include <locale.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/sanitized.h"
#include "support/temp_dir.h"
#include "support/test_files.h"

namespace yubin::test {
namespace {

const std::string kNewMailUtf8 = "\xe6\x96\xb0\xe7\x9d\x80";  // 新着, in UTF-8
const std::string kNewMailSjis = "\x90\x56\x92\x85";          // 新着, in Shift_JIS
const std::string kBytesBanner = "\r\n" + kNewMailUtf8 + "\r\n\r\n";
const std::string kConvertedBanner = "\r\n" + kNewMailSjis + "\r\n\r\n";
const std::string kLocaleStop = "Runtime error 203 at TakeProcessStart locale\r\n";

bool IsStartStop(const std::string& out) {
  return out == kLocaleStop || out == "Runtime error 203 at RunProcess\r\n" ||
         out == "Runtime error 203 at TakeProcessStart stack\r\n";
}

// What a sweep saw: the lowest limits that gave the converted banner and its bytes, 0 where
// none did, and whether a start stopped for the locale.
struct SweepSeen {
  rlim_t converted = 0;
  rlim_t bytes = 0;
  bool localeStop = false;
};

// Runs -f on a mailbox with unread mail, MAILMSG=新着 and `env`, under each limit from 2 MiB
// to `toKiB`, or to 1 MiB past the first that gave a banner, above which every limit leaves
// the same room; `prepare` runs in the child before the limit is set. Every run gives the
// converted banner, `bytesAllowed` the banner's UTF-8 bytes, a stop at the start, or never
// gets to the run.
SweepSeen SweepLimits(const std::vector<std::string>& env, rlim_t toKiB, rlim_t stepKiB,
                      bool bytesAllowed, const std::function<void()>& prepare) {
  SweepSeen seen;
  rlim_t end = toKiB;
  for (rlim_t kib = 2048; kib <= end; kib += stepKiB) {
    RunOptions options;
    options.args = {"-f"};
    options.env = env;
    options.env.push_back("MAILMSG=" + kNewMailUtf8);
    options.input = Fixture("location_unread.txt");
    options.inChild = [kib, &prepare] {
      if (prepare) prepare();
      rlimit value{kib * 1024, kib * 1024};
      if (::setrlimit(RLIMIT_AS, &value) != 0) ::_exit(124);
    };
    RunResult run = RunBinary(options);
    SCOPED_TRACE(std::to_string(kib) + " KiB: status " + std::to_string(run.status));
    EXPECT_NE(run.status, 124);
    if ((run.status == 127 || run.status == 128 + SIGSEGV) && run.out.empty()) continue;
    if (run.status == 203) {
      EXPECT_TRUE(IsStartStop(run.out)) << testing::PrintToString(run.out);
      seen.localeStop = seen.localeStop || run.out == kLocaleStop;
      continue;
    }
    EXPECT_EQ(run.status, 0);
    rlim_t& lowest = bytesAllowed && run.out == kBytesBanner ? seen.bytes : seen.converted;
    if (&lowest == &seen.converted) {
      EXPECT_EQ(run.out, kConvertedBanner);
    }
    if (lowest == 0) lowest = kib;
    end = std::min(end, kib + 1024);
  }
  return seen;
}

// A locale archive of 32 MiB that holds ja_JP.UTF-8, built with localedef and seen at the
// C library's own place, /usr/lib/locale, in a mount namespace of the run's own. The C
// library maps the whole archive to read one locale from it. Empty where it cannot be built.
std::string BuildArchive(const TempDir& dir) {
  struct stat info;
  if (::stat("/usr/share/i18n/locales/ja_JP", &info) != 0) return {};
  std::string locales = dir.path() + "/usr/lib/locale";
  std::filesystem::create_directories(locales);
  std::string command =
      "localedef --prefix='" + dir.path() + "' -i ja_JP -f UTF-8 ja_JP.UTF-8 >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  std::filesystem::resize_file(locales + "/locale-archive", std::uintmax_t{32} << 20);
  return locales;
}

TEST(LocaleMemory, ALocaleTheArchiveHoldsButMemoryCannotMapIsNoMissingOne) {
  if (kSanitized) GTEST_SKIP() << "a sanitized build cannot start under these limits";
  if (::geteuid() != 0) GTEST_SKIP() << "mounting an archive in a namespace needs root";
  TempDir dir;
  const std::string locales = BuildArchive(dir);
  if (locales.empty()) GTEST_SKIP() << "localedef or the ja_JP source is missing";
  const std::function<void()> mountArchive = [&locales] {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(locales.c_str(), "/usr/lib/locale", nullptr, MS_BIND, nullptr) != 0) {
      ::_exit(125);
    }
  };
  for (const char* lang : {"LANG=ja_JP.UTF-8", "LANG=fr_FR.UTF-8"}) {
    RunOptions options;
    options.args = {"-f"};
    options.env = {lang, "MAILMSG=" + kNewMailUtf8};
    options.input = Fixture("location_unread.txt");
    options.inChild = mountArchive;
    RunResult run = RunBinary(options);
    if (run.status == 125) GTEST_SKIP() << "no mount namespace can be made here";
    // ja_JP is in the archive; fr_FR is installed nowhere, and its bytes pass.
    EXPECT_EQ(run.out, lang[5] == 'j' ? kConvertedBanner : kBytesBanner) << lang;
    EXPECT_EQ(run.status, 0) << lang;
  }
  SweepSeen seen = SweepLimits({"LANG=ja_JP.UTF-8"}, 48 * 1024, 256, false, mountArchive);
  EXPECT_TRUE(seen.localeStop) << "some limit leaves too little to map the archive";
  EXPECT_NE(seen.converted, 0u) << "the sweep ends where the archive is mapped";
}

// A converter the C library does not have leaves the bytes where memory is ample, and ends
// the run where memory is short, since its lack may then be memory's: the bytes come only
// at limits above the lowest at which the converter that is there is set up.
TEST(LocaleMemory, AMissingConverterLeavesTheBytesOnlyWhereMemoryIsAmple) {
  if (kSanitized) GTEST_SKIP() << "a sanitized build cannot start under these limits";
  locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "C.UTF-8 is missing";
  ::freelocale(utf8);
  SweepSeen present = SweepLimits({"LC_ALL=C.UTF-8"}, 12288, 32, false, nullptr);
  ASSERT_NE(present.converted, 0u) << "the sweep ends where the converter is set up";
  TempDir gconv;
  gconv.Write("gconv-modules", "alias CP932// NO-SUCH-SET//\n");
  SweepSeen missing =
      SweepLimits({"LC_ALL=C.UTF-8", "GCONV_PATH=" + gconv.path()}, 12288, 32, true, nullptr);
  EXPECT_EQ(missing.converted, 0u);
  ASSERT_NE(missing.bytes, 0u) << "the sweep ends where memory is ample";
  EXPECT_GT(missing.bytes, present.converted);
}

}  // namespace
}  // namespace yubin::test
