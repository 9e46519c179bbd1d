// Files by DOS names on Windows, where the system itself reads drive letters, "\", letter
// case and the read-only attribute; and the process start taken from the system.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/disk_names.h"
#include "platform/host_files.h"
#include "platform/process.h"
#include "platform/windows/code_page.h"
#include "platform/windows/command_line_split.h"
#include "platform/windows/host_files.h"
#include "support/temp_dir.h"

namespace yubin::platform {
namespace {

namespace fs = std::filesystem;

// Makes the temporary folder the current directory for each test, so that relative names reach the
// files in it. The current directory belongs to the whole process, hence the saved path and the
// way back in TearDown.
class WindowsFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    char previous[MAX_PATH];
    ::GetCurrentDirectoryA(sizeof previous, previous);
    // Saved before the assertion below, because GoogleTest runs TearDown even when SetUp fails.
    previous_ = previous;
    ASSERT_TRUE(::SetCurrentDirectoryA(dir_.c_str()));
  }
  void TearDown() override {
    ::SetCurrentDirectoryA(previous_.c_str());
    // A root left over from one test would be put in front of the rooted names of the next.
    SetRootDirectory("");
  }
  std::string Make(const std::string& relative, const std::string& bytes = "x") {
    return folder_.Write(relative, bytes);
  }
  // The folder's path without its drive letter: a name rooted on the current drive.
  std::string Rooted(const std::string& relative) const { return dir_.substr(2) + "\\" + relative; }

  // Gives 0 or the error of the open. Only a successful open yields a handle to close.
  static int OpenAndClose(const std::string& name) {
    FileHandle handle = kNoFile;
    int error = OpenForReading(name, handle);
    if (error == 0) {
      EXPECT_EQ(CloseFile(handle), 0);
    }
    return error;
  }

  test::TempDir folder_;
  // Has to stay below folder_: members are initialised in the order of their declaration, and this
  // one reads folder_.
  const std::string dir_ = folder_.path();
  std::string previous_;
};

TEST_F(WindowsFilesTest, HandsNamesToTheSystemAfterThe79ByteCut) {
  EXPECT_STREQ(WideNameOf("C:\\spool\\mail\\TARO.txt"), L"C:\\spool\\mail\\TARO.txt");
  EXPECT_STREQ(WideNameOf("\\ETC\\NETWORK.DEF"), L"\\ETC\\NETWORK.DEF");
  EXPECT_STREQ(WideNameOf("C:NETWORK.DEF"), L"C:NETWORK.DEF");
  EXPECT_EQ(std::wstring(WideNameOf(std::string(100, 'a'))), std::wstring(79, L'a'));
  // 表, whose second byte is "\\", is one character.
  EXPECT_STREQ(WideNameOf("\x95\x5c.txt"), L"\u8868.txt");
}

TEST_F(WindowsFilesTest, ARootStandsInForTheWholeDrive) {
  SetRootDirectory("Z:\\tmp\\root\\");
  struct {
    const char* dosName;
    const wchar_t* hostPath;
  } cases[] = {
      {"C:\\spool\\mail\\TARO.txt", L"Z:\\tmp\\root\\spool\\mail\\TARO.txt"},
      {"c:/spool/x", L"Z:\\tmp\\root/spool/x"},
      {"\\ETC\\NETWORK.DEF", L"Z:\\tmp\\root\\ETC\\NETWORK.DEF"},
      {"C:NETWORK.DEF", L"NETWORK.DEF"},
      {"examples\\spool", L"examples\\spool"},
  };
  for (const auto& c : cases) EXPECT_STREQ(WideNameOf(c.dosName), c.hostPath) << c.dosName;
  EXPECT_EQ(std::wstring(WideNameOf("C:\\" + std::string(100, 'a'))),
            L"Z:\\tmp\\root\\" + std::wstring(76, L'a'));
}

TEST_F(WindowsFilesTest, OpensByTheSystemsOwnNameRules) {
  std::string full = Make("Mail\\Taro.txt");
  // The two missing names differ in their error: a missing file in an existing folder is "file not
  // found", a missing folder on the way is "path not found".
  struct {
    std::string name;
    int error;
  } cases[] = {
      {full, 0},
      {"Mail\\Taro.txt", 0},
      {"MAIL\\TARO.TXT", 0},  // letter case is ignored
      {"mail/taro.txt", 0},
      {Rooted("Mail\\Taro.txt"), 0},  // "\" is the root of the current drive
      {"Mail\\Hanako.txt", ERROR_FILE_NOT_FOUND},
      {"Nothing\\Taro.txt", ERROR_PATH_NOT_FOUND},
      {"Mail", ERROR_ACCESS_DENIED},  // a folder is no text file
  };
  for (const auto& c : cases) EXPECT_EQ(OpenAndClose(c.name), c.error) << c.name;
}

TEST_F(WindowsFilesTest, OpensALongNameUnderItsFirst79Bytes) {
  std::string base = dir_ + "\\";
  // At most 70 bytes of folder leave at least nine of the 79 for the file's own name.
  if (base.size() > 70) GTEST_SKIP() << "the temporary folder's path is too long: " << base;
  // Fills the name up to exactly 79 bytes: a folder part of 40 bytes is followed by 39 n's.
  std::string name = base + std::string(79 - base.size(), 'n');
  Make(name.substr(base.size()));
  EXPECT_EQ(OpenAndClose(name + "-beyond-the-cut"), 0);
  // One byte less is a different name and must fail, which shows that the open above matched all
  // 79 bytes and not just a beginning.
  EXPECT_NE(OpenAndClose(name.substr(0, 78)), 0);
}

TEST_F(WindowsFilesTest, ProbeNeedsWriteAccessAndChangesNothing) {
  std::string writable = Make("rw.def", "keep");
  std::string readOnly = Make("ro.def", "keep");
  // The read-only attribute makes the system refuse an open for writing, while reading would still
  // work.
  ASSERT_TRUE(::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  fs::create_directories(fs::path(dir_) / "dir.def");
  auto before = fs::last_write_time(writable);

  struct {
    std::string name;
    bool opened;
  } cases[] = {
      {"rw.def", true},  {"RW.DEF", true},   {Rooted("rw.def"), true},
      {"ro.def", false}, {"dir.def", false}, {"none.def", false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so a probe that does not set it fails the
    // check.
    bool opened = !c.opened;
    EXPECT_EQ(ProbeReadWrite(c.name, opened), 0) << c.name;
    EXPECT_EQ(opened, c.opened) << c.name;
  }
  EXPECT_FALSE(fs::exists(fs::path(dir_) / "none.def"));
  // An unchanged time and size show that opening for writing left the contents alone.
  EXPECT_EQ(fs::last_write_time(writable), before);
  EXPECT_EQ(fs::file_size(writable), 4u);
}

// The name is code page 932 on every system: 表's second byte is "\\" and no separator.
TEST_F(WindowsFilesTest, OpensAShiftJisNameWhateverTheSystemsCodePage) {
  // The files are made through wide names, which do not depend on a code page; only the name under
  // test is given as bytes.
  fs::path folder = fs::path(dir_) / L"\u65e5\u672c";  // 日本
  fs::create_directories(folder);
  std::ofstream(folder / L"\u8868.txt", std::ios::binary) << "x";  // 表
  // The byte after 0x7B is a real separator, while the 0x5C after 0x95 is the second half of a
  // character. Splitting there would look for a folder that does not exist.
  std::string name = dir_ + "\\\x93\xfa\x96\x7b\\\x95\x5c.txt";
  EXPECT_EQ(OpenAndClose(name), 0);
  bool opened = false;
  EXPECT_EQ(ProbeReadWrite(name, opened), 0);
  EXPECT_TRUE(opened);
}

// A name opens as typed where the system finds it, then by each part's text in code page
// 932, either Unicode form of the seven two-form cells (〜 U+301C, ～ U+FF5E) the one cell:
// a file whose name holds the JIS form, which code page 932's table never gives, opens too.
// A name from no string of the start (NETWORK.DEF's spool folder) is typed as its bytes,
// which give code page 932's form. The system itself ignores letter case, so a name it finds
// only in another case is matched part by part too: the exact spelling in the other form
// comes first, and the other case where nothing is better.
TEST_F(WindowsFilesTest, OpensANameAsTypedThenEachPartByItsTextInCodePage932) {
  const std::string wave = "\x81\x60";  // 〜
  struct {
    const char* what;
    std::vector<std::wstring> files;
    std::string dosName;
    std::wstring typed;  // what the user typed for dosName; empty: nothing
    std::wstring opened;
  } cases[] = {
      {"both forms, typed as on disk",
       {L"\u301c\uff5e.txt"},
       wave + wave + ".txt",
       L"\u301c\uff5e.txt",
       L"\u301c\uff5e.txt"},
      {"both forms, found in any mix",
       {L"\uff5e\u301c.txt"},
       wave + wave + ".txt",
       L"",
       L"\uff5e\u301c.txt"},
      {"the JIS form, typed", {L"\u301c.txt"}, wave + ".txt", L"\u301c.txt", L"\u301c.txt"},
      {"the JIS form, found", {L"\u301c.txt"}, wave + ".txt", L"", L"\u301c.txt"},
      {"a folder in one form, the file in the other",
       {L"\u301c\\\uff5e.txt"},
       wave + "\\" + wave + ".txt",
       L"\uff5e\\\u301c.txt",
       L"\u301c\\\uff5e.txt"},
      {"typed JIS form before the other that differs in case",
       {L"\u301ca.txt", L"\uff5eA.txt"},
       wave + "a.txt",
       L"\u301ca.txt",
       L"\u301ca.txt"},
      {"the same text in the other form before the typed form in another case",
       {L"\u301cA.txt", L"\uff5ea.txt"},
       wave + "a.txt",
       L"\u301ca.txt",
       L"\uff5ea.txt"},
      {"a folder in another case, the file in the other form",
       {L"x\\\u301cA.txt", L"x\\\uff5ea.txt"},
       "X\\" + wave + "a.txt",
       L"X\\\u301ca.txt",
       L"x\\\uff5ea.txt"},
      {"the typed form in another case where nothing is better",
       {L"\u301cA.txt"},
       wave + "a.txt",
       L"\u301ca.txt",
       L"\u301cA.txt"},
      {"typed code page 932's form before the lower JIS form",
       {L"\u301ca", L"\uff5ea"},
       wave + "a",
       L"\uff5ea",
       L"\uff5ea"},
      {"code page 932's bytes are its form", {L"\u301cb", L"\uff5eb"}, wave + "b", L"", L"\uff5eb"},
      {"the lowest in byte order of equals",
       {L"\uff5e\u301cb", L"\u301c\uff5eb"},
       wave + wave + "b",
       L"",
       L"\u301c\uff5eb"},
      {"café.txt, typed", {L"caf\u00e9.txt"}, "caf?.txt", L"caf\u00e9.txt", L"caf\u00e9.txt"},
  };
  for (const auto& c : cases) {
    test::TempDir folder;
    ASSERT_TRUE(::SetCurrentDirectoryA(folder.path().c_str()));
    for (const std::wstring& file : c.files) {
      fs::path path = fs::path(folder.path()) / file;
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << "x";
    }
    if (!c.typed.empty()) KeptTypedStrings<wchar_t>() = {{c.dosName, c.typed}};
    const wchar_t* path = WideNameOf(c.dosName);
    EXPECT_EQ(std::wstring(path != nullptr ? path : L""), c.opened) << c.what;
    EXPECT_EQ(OpenAndClose(c.dosName), 0) << c.what;
    KeptTypedStrings<wchar_t>().clear();
    ASSERT_TRUE(::SetCurrentDirectoryA(dir_.c_str()));
  }
}

TEST_F(WindowsFilesTest, APipeWithoutAWriterIsAtItsEnd) {
  HANDLE read = nullptr, write = nullptr;
  ASSERT_TRUE(::CreatePipe(&read, &write, nullptr, 0));
  DWORD n = 0;
  // The two bytes are still in the pipe when the write end closes. The first read returns them,
  // and only the second meets the closed pipe, which has to count as the end of the file: error 0
  // and no bytes.
  ASSERT_TRUE(::WriteFile(write, "ab", 2, &n, nullptr));
  ::CloseHandle(write);
  // The handle now stands for the read end, so CloseFile below is what closes the pipe.
  FileHandle handle = static_cast<FileHandle>(reinterpret_cast<INT_PTR>(read));
  char buffer[16];
  std::size_t got = 0;
  EXPECT_EQ(ReadFromFile(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "ab");
  EXPECT_EQ(ReadFromFile(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(CloseFile(handle), 0);
}

// The start speaks code page 932 whatever the system's ANSI code page: the arguments from the
// command line itself, the environment block in its order, the module path.
TEST(WindowsProcessStart, TakesTheModulePathArgumentsAndEnvironmentAsCodePage932) {
  // 日本, 表 (whose second byte is "\\")
  ASSERT_TRUE(::SetEnvironmentVariableW(L"YUBIN_START_TEST", L"\u65e5\u672c \u8868"));
  // An argv made up for the test. The checks below compare with the module path and the real
  // command line, so a start that took its words from here would show.
  char name[] = "not-the-program";
  char option[] = "-b";
  char* argv[] = {name, option, nullptr};
  TakeProcessStart(2, argv);

  wchar_t module[MAX_PATH];
  DWORD length = ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  // `length` does not count the closing NUL, so the view holds just the path.
  EXPECT_EQ(OwnPath(), ToCodePage932(std::wstring_view(module, length)));
  EXPECT_EQ(OwnPath().substr(1, 2), ":\\") << "a full path with its drive";

  std::vector<std::wstring> words = SplitCommandLine(::GetCommandLineW());
  // The first word is the program's name, which ArgumentCount leaves out; Argument(i) therefore
  // pairs with words[i] from 1 on. The assertion keeps the loop from indexing past the end of
  // `words`.
  ASSERT_EQ(ArgumentCount(), static_cast<int>(words.size()) - 1);
  for (int i = 1; i <= ArgumentCount(); ++i) {
    EXPECT_EQ(Argument(i), ToCodePage932(words[static_cast<std::size_t>(i)]));
  }

  std::vector<std::string> block;
  wchar_t* strings = ::GetEnvironmentStringsW();
  // The system's block is a run of NUL-ended strings closed by an empty one; the added 1 steps
  // over each NUL.
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    block.push_back(ToCodePage932(entry));
  }
  ::FreeEnvironmentStringsW(strings);
  std::vector<std::string> taken;
  // The taken environment has another shape: an array of pointers that ends with nullptr.
  for (const char* const* entry = EnvironmentStrings(); *entry != nullptr; ++entry) {
    taken.emplace_back(*entry);
  }
  // Comparing the vectors checks the order of the strings as well as their bytes.
  EXPECT_EQ(taken, block);
  EXPECT_NE(std::find(block.begin(), block.end(), "YUBIN_START_TEST=\x93\xfa\x96\x7b \x95\x5c"),
            block.end());
  ::SetEnvironmentVariableW(L"YUBIN_START_TEST", nullptr);
  // Clears the start taken above, which is kept outside this test and would otherwise remain for
  // later ones.
  SetProcessStart({});
}

}  // namespace
}  // namespace yubin::platform
