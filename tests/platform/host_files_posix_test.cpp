#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host_files.h"
#include "support/temp_dir.h"

namespace yubin::platform {
namespace {

namespace fs = std::filesystem;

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
  EXPECT_EQ(HostPath("\\Etc\\Missing.def"), root_.string() + "/Etc/Missing.def");
}

TEST_F(HostFilesTest, ProbeNeedsWriteAccessAndChangesNothing) {
  std::string writable = Make("rw.def", "keep");
  std::string readOnly = Make("ro.def", "keep");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  fs::create_directories(root_ / "dir.def");
  auto before = fs::last_write_time(writable);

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
  EXPECT_EQ(fs::last_write_time(writable), before);
  EXPECT_EQ(fs::file_size(writable), 4u);
}

TEST_F(HostFilesTest, OpensAFifoWithoutAWriterAsAnEmptyFile) {
  std::string fifo = (root_ / "fifo.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FileHandle handle = kNoFile;
  ASSERT_EQ(OpenForReading("\\fifo.txt", handle), 0);
  char buffer[16];
  std::size_t got = 99;
  EXPECT_EQ(ReadFromFile(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(CloseFile(handle), 0);
}

}  // namespace
}  // namespace yubin::platform
