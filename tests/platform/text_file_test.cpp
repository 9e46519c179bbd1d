/*
 * Holds the text reader to the DOS line rules, first with small cases written out by hand, then by
 * comparing it with a plain model on large random texts, and last with steps that fail. The tests
 * write bytes to a file in a temporary folder, open it with OpenText, and compare the lines or the
 * returned error numbers. The fixture makes that folder the working folder, which is why bare file
 * names are enough.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>

#include "support/dos_line_model.h"
#include "support/read_lines.h"
#include "support/temp_dir.h"

namespace yubin::platform {
namespace {

class TextFileTest : public testing::Test {
 protected:
  // Opened by its name in the folder the test works in, however long TMPDIR is.
  std::string WriteFile(const std::string& bytes) {
    dir_.Write("file.txt", bytes);
    return "file.txt";
  }

  // The lines of a file that holds `bytes`.
  test::Lines ReadAll(const std::string& bytes) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns lines.
    TextFile file;
    EXPECT_EQ(OpenText(file, WriteFile(bytes)), 0);
    test::ReadLinesResult read = test::ReadLines(file);
    EXPECT_EQ(read.error, 0);
    return read.lines;
  }

  // Declared before here_, which takes its path: the folder must exist before the test moves into
  // it, and members are destroyed in reverse, so the test leaves the folder before it goes.
  test::TempDir dir_;
  test::WorkingIn here_{dir_.path()};
};

using test::Lines;
using test::ModelLines;

// The literals around Ctrl-Z are split because a hex escape would otherwise take the following
// letter as another digit. The last case gives explicit sizes, since its NUL byte would end a
// plain literal.
TEST_F(TextFileTest, FollowsTheDosLineRules) {
  struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb\r\n", {"a\nb"}},          // a lone LF is a byte of the line
      {"\n", {"\n"}},                  //
      {"a\r\n\nb", {"a", "\nb"}},      // only the LF right after the CR is skipped
      {"a\r\n\r\nb", {"a", "", "b"}},  //
      {"a\r\r\n", {"a", ""}},          //
      {"a\r\n\x1a"
       "b\r\n",
       {"a"}},  // Ctrl-Z ends the file
      {"\x1a"
       "From x\r\n",
       {}},  //
      {"ab\x1a"
       "cd\r\n",
       {"ab"}},  // also in the middle of a line
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadAll(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST_F(TextFileTest, KeepsTheFirst255BytesOfALongLine) {
  std::string longLine(300, 'x');
  // Index 254 is the 255th byte, the last one kept; the z after it is the first one dropped.
  longLine[254] = 'y';
  longLine[255] = 'z';
  Lines lines = ReadAll(longLine + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(254, 'x') + "y");
  EXPECT_EQ(lines[1], "next");
}

TEST_F(TextFileTest, ReadingAtTheEndGivesAnEmptyLine) {
  TextFile file;
  ASSERT_EQ(OpenText(file, WriteFile("only\r\n")), 0);
  std::string_view line;
  ASSERT_EQ(ReadTextLine(file, line), 0);
  EXPECT_EQ(line, "only");
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(ReadTextLine(file, line), 0);
    EXPECT_EQ(line, "");
  }
  bool atEnd = false;
  EXPECT_EQ(TextAtEnd(file, atEnd), 0);
  EXPECT_TRUE(atEnd);
  EXPECT_EQ(CloseText(file), 0);
}

TEST_F(TextFileTest, AgreesWithTheByteByByteRulesAcrossBlockBoundaries) {
  std::mt19937 random(20261220);
  for (int round = 0; round < 12; ++round) {
    std::string bytes = test::RandomDosText(random, 100000 + random() % 400000, 200000);
    // Rounds 3, 7 and 11 end half way through, so bytes after a Ctrl-Z deep in the file must not
    // show up as lines.
    if (round % 4 == 3) bytes[bytes.size() / 2] = '\x1a';
    EXPECT_EQ(ReadAll(bytes), ModelLines(bytes)) << "round " << round;
  }
}

TEST_F(TextFileTest, ALineOfManyBlocksWithoutACrCostsNoMemory) {
  std::string bytes(3 * 1024 * 1024, 'q');
  bytes += "\r\nlast";
  Lines lines = ReadAll(bytes);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'q'));
  EXPECT_EQ(lines[1], "last");
}

TEST_F(TextFileTest, ReportsTheErrorNumbersOfFailedSteps) {
  TextFile file;
  bool atEnd = false;
  std::string_view line;
  EXPECT_EQ(TextAtEnd(file, atEnd), kErrorNotOpenForInput);
  EXPECT_EQ(ReadTextLine(file, line), kErrorNotOpenForInput);
  EXPECT_EQ(CloseText(file), kErrorFileNotOpen);

  EXPECT_NE(OpenText(file, "missing.txt"), 0);
  dir_.Write("folder/inner.txt", "");
  EXPECT_NE(OpenText(file, "folder"), 0) << "a directory is no text file";

  ASSERT_EQ(OpenText(file, WriteFile("x\r\n")), 0);
  // Replaced only after a good open, so the failure comes from reading; the close below must still
  // succeed.
  file.read = [](FileHandle, char*, std::size_t, std::size_t& got) {
    got = 0;
    return EIO;
  };
  EXPECT_EQ(TextAtEnd(file, atEnd), EIO);
  EXPECT_EQ(ReadTextLine(file, line), EIO);
  EXPECT_EQ(CloseText(file), 0);
}

}  // namespace
}  // namespace yubin::platform
