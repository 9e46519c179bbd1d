#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "platform/posix/code_page.h"
#include "platform/posix/host_files.h"
#include "platform/posix/typed_names.h"
#include "support/temp_dir.h"

namespace yubin::platform {
namespace {

namespace fs = std::filesystem;

// The path the open of a DOS name uses.
std::string HostPath(std::string_view dosName) {
  const char* path = HostNameOf(dosName);
  return path != nullptr ? path : "";
}

// A DOS name, the files beside it, and the name its open uses.
struct NameCase {
  const char* what;
  const char* codeset;  // nullptr: "C", no conversion
  std::vector<std::string> files;
  std::string dosName;
  std::string opened;  // the name as written where nothing matches
  // A piece of dosName that the start converted, and what the user typed for it.
  std::string converted = {};
  std::string typed = {};
};

// In a root of its own that holds only the case's files, under its code set; with probeToo
// the existence test is asked as well, which must find what the open finds.
void ExpectOpens(const NameCase& c, bool probeToo) {
  test::TempDir dir;
  SetRootDirectory(dir.path());
  for (const std::string& file : c.files) dir.Write(file, c.what);
  if (c.codeset != nullptr) {
    ASSERT_TRUE(HostCodePage().Open(c.codeset)) << c.codeset;
  }
  if (!c.typed.empty()) KeepTypedStrings({{c.converted, c.typed}});
  EXPECT_EQ(HostPath(c.dosName), dir.path() + "/" + c.opened) << c.what;
  if (probeToo) {
    bool opened = false;
    EXPECT_EQ(ProbeReadWrite(c.dosName, opened), 0) << c.what;
    EXPECT_EQ(opened, fs::exists(fs::path(dir.path()) / c.opened)) << c.what;
  }
  KeepTypedStrings({});
  HostCodePage().Close();
}

class HostFilesTest : public testing::Test {
 protected:
  void SetUp() override { SetRootDirectory(dir_.path()); }
  void TearDown() override { SetRootDirectory(""); }
  std::string Make(const std::string& relative, const std::string& bytes = "x") {
    return dir_.Write(relative, bytes);
  }
  test::TempDir dir_;
  const fs::path root_{dir_.path()};
};

TEST_F(HostFilesTest, TranslatesDosNames) {
  std::string root = root_.string();
  EXPECT_EQ(HostPath("C:\\spool\\mail\\TARO.txt"), root + "/spool/mail/TARO.txt");
  EXPECT_EQ(HostPath("c:/spool/x"), root + "/spool/x");
  EXPECT_EQ(HostPath("\\ETC\\NETWORK.DEF"), root + "/ETC/NETWORK.DEF");
  EXPECT_EQ(HostPath("C:NETWORK.DEF"), "NETWORK.DEF");
  // A drive is a letter, A to Z in either case, and a colon.
  EXPECT_EQ(HostPath("A:"), "");
  EXPECT_EQ(HostPath("a:x"), "x");
  EXPECT_EQ(HostPath("Z:x"), "x");
  EXPECT_EQ(HostPath("z:x"), "x");
  for (const char* name : {"1:x", "@:x", "[:x", "`:x", "{:x", "AB:x"}) {
    EXPECT_EQ(HostPath(name), name);
  }
  EXPECT_EQ(HostPath("examples\\spool"), "examples/spool");
  // A name is cut to 79 bytes before anything else.
  std::string longName = "C:\\" + std::string(100, 'a');
  EXPECT_EQ(HostPath(longName), root + "/" + std::string(76, 'a'));
}

TEST_F(HostFilesTest, IgnoresLetterCaseWhereTheNameIsMissingAsWritten) {
  std::string lower = Make("etc/network.def");
  EXPECT_EQ(HostPath("\\ETC\\NETWORK.DEF"), lower);
  std::string exact = Make("ETC/NETWORK.DEF");
  EXPECT_EQ(HostPath("\\ETC\\NETWORK.DEF"), exact) << "an exact match comes first";
  // Neither folder holds such a file, so the name comes back as written, "Etc" included.
  EXPECT_EQ(HostPath("\\Etc\\Missing.def"), root_.string() + "/Etc/Missing.def");
}

TEST_F(HostFilesTest, TakesTheLowestInByteOrderOfNamesThatDifferOnlyInCase) {
  // Created out of byte order, so that taking the first one made would not pass. "BOX" is lowest
  // because ASCII capitals come before small letters.
  for (const char* name : {"bOx", "box", "BOX"}) Make(std::string("mail/") + name);
  EXPECT_EQ(HostPath("\\MAIL\\Box"), root_.string() + "/mail/BOX");
  std::string exact = Make("mail/Box");
  EXPECT_EQ(HostPath("\\MAIL\\Box"), root_.string() + "/mail/Box") << "an exact match comes first";
}

// Case is that of the single-byte letters, A and Z included. A name in code page 932 keeps
// each double-byte character whole, whose second byte may look like a letter (ア 83 41, ヂ
// 83 61); in UTF-8 no byte of a character looks like one, and every ASCII letter folds.
TEST_F(HostFilesTest, FoldsSingleByteLettersOnly) {
  const std::string a = "\x83\x41";      // ア
  const std::string di = "\x83\x61";     // ヂ
  const std::string small = "\x82\x9f";  // ぁ, whose second byte is a lead byte
  const std::string smallUtf8 = "\xe3\x81\x81";
  const NameCase cases[] = {
      {"A and Z", nullptr, {"azbox.txt"}, "\\AZBOX.TXT", "azbox.txt"},
      {"a second byte", nullptr, {di + ".txt"}, "\\" + a + ".txt", a + ".txt"},
      {"a second byte, bytes under UTF-8", "UTF-8", {di + ".txt"}, "\\" + a + ".txt", a + ".txt"},
      {"letters after a double-byte character",
       nullptr,
       {a + "box.txt"},
       "\\" + a + "BOX.txt",
       a + "box.txt"},
      {"a letter after a second byte that is a lead byte",
       nullptr,
       {small + "b"},
       "\\" + small + "B",
       small + "b"},
      {"the lowest in byte order",
       nullptr,
       {a + "box", a + "Box", a + "BOX"},
       "\\" + a + "bOX",
       a + "BOX"},
      {"UTF-8: ASCII letters only",
       "UTF-8",
       {smallUtf8 + "b"},
       "\\" + small + "B",
       smallUtf8 + "b"},
  };
  for (const NameCase& c : cases) ExpectOpens(c, /*probeToo=*/false);
}

// A name opens as the user wrote it where that exists: the pieces the start converted as
// they were typed, the rest (a spool folder from NETWORK.DEF) as its bytes, of which 0x5C is
// a separator. Otherwise each folder and the file are matched on their own by their text in
// code page 932, where either Unicode form of the seven two-form cells is the one cell: the
// same text before the same ignoring letter case, and the lowest in byte order among equals.
TEST_F(HostFilesTest, OpensANameAsTypedThenEachPartByItsTextInCodePage932) {
  const std::string mail = "\x83\x81\x81\x5b\x83\x8b";  // メール
  const std::string mailUtf8 = "\xe3\x83\xa1\xe3\x83\xbc\xe3\x83\xab";
  const std::string so = "\x83\x5c";           // ソ, whose trail byte is "\"
  const std::string wave = "\x81\x60";         // 〜
  const std::string cp = "\xef\xbd\x9e";       // ～ U+FF5E, code page 932's form
  const std::string jis = "\xe3\x80\x9c";      // 〜 U+301C, the JIS form
  const std::string cafe = "caf\xc3\xa9.txt";  // café.txt: é has no cell
  const std::string cafeKana = "caf\xef\xbe\x83\xef\xbd\xa9.txt";  // cafﾃｩ.txt, the same bytes
  const std::string kana = "\xb1\xb2\xb3\xb4\xb5";                 // ｱｲｳｴｵ
  const std::string kanaUtf8 = "\xef\xbd\xb1\xef\xbd\xb2\xef\xbd\xb3\xef\xbd\xb4\xef\xbd\xb5";
  const NameCase cases[] = {
      {"typed UTF-8 first",
       "UTF-8",
       {mail + ".txt", mailUtf8 + ".txt"},
       "\\" + mail + ".txt",
       mailUtf8 + ".txt",
       mail,
       mailUtf8},
      {"bytes as written first",
       "UTF-8",
       {mail + ".txt", mailUtf8 + ".txt"},
       "\\" + mail + ".txt",
       mail + ".txt"},
      {"UTF-8 by its text", "UTF-8", {mailUtf8 + ".txt"}, "\\" + mail + ".txt", mailUtf8 + ".txt"},
      {"UTF-8 by its text, case ignored",
       "UTF-8",
       {"etc/" + mailUtf8 + ".txt"},
       "\\ETC\\" + mail + ".TXT",
       "etc/" + mailUtf8 + ".txt"},
      {"half-width katakana",
       "UTF-8",
       {kanaUtf8 + ".txt"},
       "\\" + kana + ".txt",
       kanaUtf8 + ".txt"},
      {"half-width katakana, typed",
       "UTF-8",
       {kanaUtf8 + ".txt"},
       "\\" + kana + ".txt",
       kanaUtf8 + ".txt",
       kana,
       kanaUtf8},
      {"raw bytes have no text in UTF-8",
       "UTF-8",
       {mail + ".txt"},
       "\\" + mail + ".TXT",
       mail + ".TXT"},
      {"trail byte 0x5C in UTF-8", "UTF-8", {"\xe3\x82\xbd"}, "\\" + so, "\xe3\x82\xbd"},
      {"trail byte 0x5C as bytes", "UTF-8", {"\x83/x"}, "\\" + so + "x", "\x83/x"},
      {"both forms, typed as on disk",
       "UTF-8",
       {jis + cp + ".txt"},
       "\\" + wave + wave + ".txt",
       jis + cp + ".txt",
       wave + wave + ".txt",
       jis + cp + ".txt"},
      {"both forms, found in any mix",
       "UTF-8",
       {jis + cp + ".txt"},
       "\\" + wave + wave + ".txt",
       jis + cp + ".txt"},
      {"a folder in one form, the file in the other",
       "UTF-8",
       {jis + "/" + cp + ".txt"},
       "\\" + wave + "\\" + wave + ".txt",
       jis + "/" + cp + ".txt",
       wave + "\\" + wave + ".txt",
       cp + "/" + jis + ".txt"},
      {"typed JIS form before the other that differs in case",
       "UTF-8",
       {jis + "a.txt", cp + "A.txt"},
       "\\" + wave + "a.txt",
       jis + "a.txt",
       wave + "a.txt",
       jis + "a.txt"},
      {"the same text before the same ignoring case",
       "UTF-8",
       {jis + "A.txt", cp + "a.txt"},
       "\\" + wave + "a.txt",
       cp + "a.txt"},
      {"typed code page 932's form before the lower JIS form",
       "UTF-8",
       {jis + "a", cp + "a"},
       "\\" + wave + "a",
       cp + "a",
       wave + "a",
       cp + "a"},
      {"the lowest in byte order of equals",
       "UTF-8",
       {cp + "a", jis + "a"},
       "\\" + wave + "a",
       jis + "a"},
      {"typed café.txt before the name with its bytes' text",
       "UTF-8",
       {cafe, cafeKana},
       "\\" + cafe,
       cafe},
      {"café.txt has no text in code page 932",
       "UTF-8",
       {cafe},
       "\\CAF\xc3\xa9.TXT",
       "CAF\xc3\xa9.TXT"},
      {"EUC-JP: one form", "EUC-JP", {"\xa1\xc1"}, "\\" + wave, "\xa1\xc1"},
      {"EUC-JP name",
       "EUC-JP",
       {"\xa5\xe1\xa1\xbc\xa5\xeb"},
       "\\" + mail,
       "\xa5\xe1\xa1\xbc\xa5\xeb"},
      {"no character in the set: bytes", "EUC-JP", {"\x87\x40"}, "\\\x87\x40", "\x87\x40"},
      {"C: bytes only",
       nullptr,
       {mailUtf8 + ".txt", mail + ".txt"},
       "\\" + mail + ".txt",
       mail + ".txt"},
      {"C: no UTF-8 name", nullptr, {mailUtf8 + ".txt"}, "\\" + mail + ".txt", mail + ".txt"},
  };
  for (const NameCase& c : cases) ExpectOpens(c, /*probeToo=*/true);
}

// A folder that cannot be opened holds nothing; an entry matches a whole part only.
TEST_F(HostFilesTest, MatchesWholePartsOfFoldersThatOpen) {
  const NameCase cases[] = {
      {"a file in place of a folder", nullptr, {"box"}, "\\Box\\x", "Box/x"},
      {"a shorter entry", nullptr, {"BOX"}, "\\box.txt", "box.txt"},
      {"a longer entry", nullptr, {"box.txt"}, "\\BOX", "BOX"},
      {"a folder found, the file missing",
       "UTF-8",
       {"etc/x"},
       "\\ETC\\NETWORK.DEF",
       "ETC/NETWORK.DEF"},
  };
  for (const NameCase& c : cases) ExpectOpens(c, /*probeToo=*/true);
}

TEST_F(HostFilesTest, ProbeNeedsWriteAccessAndChangesNothing) {
  std::string writable = Make("rw.def", "keep");
  std::string readOnly = Make("ro.def", "keep");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  fs::create_directories(root_ / "dir.def");
  auto before = fs::last_write_time(writable);

  // A file that does not open is no error to the probe: it returns 0 in each case here, and only
  // `opened` tells them apart.
  bool opened = false;
  EXPECT_EQ(ProbeReadWrite("\\rw.def", opened), 0);
  EXPECT_TRUE(opened);
  // Read-only for everyone, the superuser included.
  EXPECT_EQ(ProbeReadWrite("\\ro.def", opened), 0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(ProbeReadWrite("\\dir.def", opened), 0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(ProbeReadWrite("\\none.def", opened), 0);
  EXPECT_FALSE(opened);

  EXPECT_FALSE(fs::exists(root_ / "none.def"));
  // The same time and a size of 4, the length of "keep", show that the probe neither wrote to the
  // file nor truncated it.
  EXPECT_EQ(fs::last_write_time(writable), before);
  EXPECT_EQ(fs::file_size(writable), 4u);
}

TEST_F(HostFilesTest, OpensAFifoWithoutAWriterAsAnEmptyFile) {
  std::string fifo = (root_ / "fifo.txt").string();
  // A plain blocking open of a FIFO for reading waits until a writer appears, so an OpenForReading
  // that did this would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FileHandle handle = kNoFile;
  ASSERT_EQ(OpenForReading("\\fifo.txt", handle), 0);
  char buffer[16];
  // Starts at 99 so that a read which leaves `got` untouched fails the check.
  std::size_t got = 99;
  EXPECT_EQ(ReadFromFile(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(CloseFile(handle), 0);
}

}  // namespace
}  // namespace yubin::platform
