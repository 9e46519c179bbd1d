// Files by DOS names on Windows, where the system itself reads drive letters, "\", letter
// case and the read-only attribute; and the process start taken from the system.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/host_files.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace yubin::platform {
namespace {

namespace fs = std::filesystem;

class WindowsFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    char previous[MAX_PATH];
    ::GetCurrentDirectoryA(sizeof previous, previous);
    previous_ = previous;
    ASSERT_TRUE(::SetCurrentDirectoryA(dir_.c_str()));
  }
  void TearDown() override {
    ::SetCurrentDirectoryA(previous_.c_str());
    SetRootDirectory("");
  }
  std::string Make(const std::string& relative, const std::string& bytes = "x") {
    return folder_.Write(relative, bytes);
  }
  // The folder's path without its drive letter: a name rooted on the current drive.
  std::string Rooted(const std::string& relative) const { return dir_.substr(2) + "\\" + relative; }

  static int OpenAndClose(const std::string& name) {
    FileHandle handle = kNoFile;
    int error = OpenForReading(name, handle);
    if (error == 0) {
      EXPECT_EQ(CloseFile(handle), 0);
    }
    return error;
  }

  test::TempDir folder_;
  const std::string dir_ = folder_.path();
  std::string previous_;
};

TEST_F(WindowsFilesTest, HandsNamesToTheSystemAfterThe79ByteCut) {
  EXPECT_EQ(HostPath("C:\\spool\\mail\\TARO.txt"), "C:\\spool\\mail\\TARO.txt");
  EXPECT_EQ(HostPath("\\ETC\\NETWORK.DEF"), "\\ETC\\NETWORK.DEF");
  EXPECT_EQ(HostPath("C:NETWORK.DEF"), "C:NETWORK.DEF");
  EXPECT_EQ(HostPath(std::string(100, 'a')), std::string(79, 'a'));
}

TEST_F(WindowsFilesTest, ARootStandsInForTheWholeDrive) {
  SetRootDirectory("Z:\\tmp\\root\\");
  struct {
    const char* dosName;
    const char* hostPath;
  } cases[] = {
      {"C:\\spool\\mail\\TARO.txt", "Z:\\tmp\\root\\spool\\mail\\TARO.txt"},
      {"c:/spool/x", "Z:\\tmp\\root/spool/x"},
      {"\\ETC\\NETWORK.DEF", "Z:\\tmp\\root\\ETC\\NETWORK.DEF"},
      {"C:NETWORK.DEF", "NETWORK.DEF"},
      {"examples\\spool", "examples\\spool"},
  };
  for (const auto& c : cases) EXPECT_EQ(HostPath(c.dosName), c.hostPath) << c.dosName;
  EXPECT_EQ(HostPath("C:\\" + std::string(100, 'a')), "Z:\\tmp\\root\\" + std::string(76, 'a'));
}

TEST_F(WindowsFilesTest, OpensByTheSystemsOwnNameRules) {
  std::string full = Make("Mail\\Taro.txt");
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
  if (base.size() > 70) GTEST_SKIP() << "the temporary folder's path is too long: " << base;
  std::string name = base + std::string(79 - base.size(), 'n');
  Make(name.substr(base.size()));
  EXPECT_EQ(OpenAndClose(name + "-beyond-the-cut"), 0);
  EXPECT_NE(OpenAndClose(name.substr(0, 78)), 0);
}

TEST_F(WindowsFilesTest, ProbeNeedsWriteAccessAndChangesNothing) {
  std::string writable = Make("rw.def", "keep");
  std::string readOnly = Make("ro.def", "keep");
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
    bool opened = !c.opened;
    EXPECT_EQ(ProbeReadWrite(c.name, opened), 0) << c.name;
    EXPECT_EQ(opened, c.opened) << c.name;
  }
  EXPECT_FALSE(fs::exists(fs::path(dir_) / "none.def"));
  EXPECT_EQ(fs::last_write_time(writable), before);
  EXPECT_EQ(fs::file_size(writable), 4u);
}

TEST_F(WindowsFilesTest, APipeWithoutAWriterIsAtItsEnd) {
  HANDLE read = nullptr, write = nullptr;
  ASSERT_TRUE(::CreatePipe(&read, &write, nullptr, 0));
  DWORD n = 0;
  ASSERT_TRUE(::WriteFile(write, "ab", 2, &n, nullptr));
  ::CloseHandle(write);
  FileHandle handle = static_cast<FileHandle>(reinterpret_cast<INT_PTR>(read));
  char buffer[16];
  std::size_t got = 0;
  EXPECT_EQ(ReadFromFile(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "ab");
  EXPECT_EQ(ReadFromFile(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(CloseFile(handle), 0);
}

TEST(WindowsProcessStart, TakesTheModulePathAndTheEnvironmentBlockInItsOrder) {
  ASSERT_TRUE(::SetEnvironmentVariableA("YUBIN_START_TEST", "set here"));
  char name[] = "not-the-program";
  char option[] = "-b";
  char* argv[] = {name, option, nullptr};
  TakeProcessStart(2, argv);

  char module[MAX_PATH];
  DWORD length = ::GetModuleFileNameA(nullptr, module, sizeof module);
  EXPECT_EQ(OwnPath(), std::string(module, length));
  EXPECT_EQ(OwnPath().substr(1, 2), ":\\") << "a full path with its drive";
  ASSERT_EQ(ArgumentCount(), 1);
  EXPECT_EQ(Argument(1), "-b");

  std::vector<std::string> block;
  char* strings = ::GetEnvironmentStringsA();
  for (const char* entry = strings; *entry != '\0'; entry += block.back().size() + 1) {
    block.emplace_back(entry);
  }
  ::FreeEnvironmentStringsA(strings);
  EXPECT_EQ(EnvironmentStrings(), block);
  EXPECT_NE(std::find(block.begin(), block.end(), "YUBIN_START_TEST=set here"), block.end());
  SetProcessStart({});
}

}  // namespace
}  // namespace yubin::platform
