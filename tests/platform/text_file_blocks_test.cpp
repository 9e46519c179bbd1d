// The text reader where its blocks end: a source that hands out a few bytes per read puts a
// block boundary at every place a DOS rule can break (a CR LF cut in two, a Ctrl-Z opening
// a block, a long line over many blocks, a short last block after a full one), and where
// the skip over lines must find the next line start.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <utility>

#include "each_block_search.h"
#include "support/dos_line_model.h"
#include "support/piece_reader.h"
#include "support/read_lines.h"

namespace yubin::platform {
namespace {

void OpenChunked(TextFile& file, std::string bytes, std::size_t chunk, std::size_t failAt = 0) {
  ASSERT_EQ(test::OpenInPieces(file, std::move(bytes), chunk, failAt), 0);
}

using test::Lines;
using test::ModelLines;

// As the scan reads: end test, then a line.
Lines ReadAll(const std::string& bytes, std::size_t chunk) {
  TextFile file;
  OpenChunked(file, bytes, chunk);
  test::ReadLinesResult read = test::ReadLines(file);
  EXPECT_EQ(read.error, 0);
  return read.lines;
}

// As the header block reads: a line, then the end test; the lines are the same.
Lines ReadAllLineFirst(const std::string& bytes, std::size_t chunk) {
  TextFile file;
  OpenChunked(file, bytes, chunk);
  Lines lines;
  bool atEnd = false;
  do {
    std::string_view line;
    EXPECT_EQ(ReadTextLine(file, line), 0);
    lines.emplace_back(line);
    EXPECT_EQ(TextAtEnd(file, atEnd), 0);
  } while (!atEnd);
  EXPECT_EQ(CloseText(file), 0);
  return lines;
}

TEST(TextFileBlocks, KeepsTheRulesWhereABlockEnds) {
  // With 8-byte blocks the boundaries fall after bytes 8, 16, 24...
  struct {
    const char* what;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"CR ends a block, its LF opens the next", "1234567\r\nabc\r\n", {"1234567", "abc"}},
      {"CR ends a block, the next starts a line", "1234567\rabc\r\n", {"1234567", "abc"}},
      {"CR ends a block and the file", "1234567\r", {"1234567"}},
      {"CR ends a block, LF ends the file", "1234567\r\n", {"1234567"}},
      {"an LF opening a block after no CR is a byte", "12345678\nab\r\n", {"12345678\nab"}},
      {"CR LF then an LF opening a block",
       "12345\r\n\n"
       "ab\r\n",
       {"12345", "\nab"}},
      {"CR, then CR LF cut by the boundary", "123456\r\r\nab", {"123456", "", "ab"}},
      {"a line across three blocks", "0123456789abcdefXYZ\r\nz\r\n", {"0123456789abcdefXYZ", "z"}},
      {"a line ends where its block ends", "0123456789abcdef\r\nz", {"0123456789abcdef", "z"}},
      {"Ctrl-Z opens a block",
       "1234567\r\x1a"
       "after\r\n",
       {"1234567"}},
      {"Ctrl-Z opens a block inside a line",
       "12345678\x1a"
       "after\r\n",
       {"12345678"}},
      {"Ctrl-Z inside the second block of a line",
       "12345678ab\x1a"
       "cd\r\n",
       {"12345678ab"}},
      {"Ctrl-Z ends a block",
       "123456\r\x1a"
       "after\r\n",
       {"123456"}},
      {"Ctrl-Z right after a boundary CR LF",
       "1234567\r\n\x1a"
       "x",
       {"1234567"}},
      {"the last line has no CR", "1234567\r\nlast", {"1234567", "last"}},
      {"empty lines across boundaries", "\r\n\r\n\r\n\r\n\r\n", {"", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.bytes, 8), c.lines) << c.what;
    EXPECT_EQ(ReadAll(c.bytes, 4096), c.lines) << c.what << " (one block)";
  }
}

TEST(TextFileBlocks, ALongLineKeeps255BytesWhateverTheBlocks) {
  std::string line(1000, 'x');
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 26);
  for (std::size_t chunk : {1u, 7u, 16u, 254u, 255u, 256u, 300u}) {
    Lines lines = ReadAll(line + "\r\n" + line.substr(0, 300) + "\rend", chunk);
    ASSERT_EQ(lines.size(), 3u) << chunk;
    EXPECT_EQ(lines[0], line.substr(0, 255)) << chunk;
    EXPECT_EQ(lines[1], line.substr(0, 255)) << chunk;
    EXPECT_EQ(lines[2], "end") << chunk;
  }
}

TEST(TextFileBlocks, AShortBlockAfterAFullOneShowsNoneOfItsOldBytes) {
  // The first block fills the whole buffer with short lines; the second holds only the end
  // of a line without CR, and the old bytes behind it (CRs among them) must stay unseen.
  std::string bytes;
  while (bytes.size() < 300000) bytes += "line\r\n";
  bytes += "tail";
  Lines lines = ReadAll(bytes, 1 << 20);
  ASSERT_EQ(lines.size(), 50001u);
  EXPECT_EQ(lines.back(), "tail");
  EXPECT_EQ(lines, ModelLines(bytes));
}

TEST(TextFileBlocks, AgreesWithTheRulesWhateverTheReadSizes) {
  std::mt19937 random(6);
  for (int round = 0; round < 60; ++round) {
    std::string bytes = test::RandomDosText(random, random() % 3000, 40);
    Lines expected = ModelLines(bytes);
    std::size_t chunk = 1 + random() % 40;
    EXPECT_EQ(ReadAll(bytes, chunk), expected) << "round " << round << ", chunk " << chunk;
    // Reading first gives the same lines, and one empty line when the file is empty.
    if (expected.empty()) expected.emplace_back();
    EXPECT_EQ(ReadAllLineFirst(bytes, chunk), expected) << "round " << round;
  }
}

// Each form of the block searches reads and skips the same texts.
class TextFileBlocksForm : public EachBlockSearch {};

TEST_P(TextFileBlocksForm, SkippingStopsAtTheLinesThatBeginWithTheByte) {
  std::mt19937 random(1994);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = test::LineStartNoise(random, random() % 2000);
    Lines model = ModelLines(bytes);
    std::size_t chunk = 1 + random() % (round % 3 == 0 ? 300 : 20);
    TextFile file;
    OpenChunked(file, bytes, chunk);
    file.search = GetParam();
    // Skips and plain reads in a random order, as the scan mixes them; each read line must
    // be the model's next line, or after a skip the model's next line that begins with F.
    std::size_t next = 0;
    for (;;) {
      if (random() % 3 != 0) {
        ASSERT_EQ(SkipToLineBeginningWith(file, 'F'), 0);
        while (next < model.size() && (model[next].empty() || model[next][0] != 'F')) ++next;
      }
      bool atEnd = false;
      ASSERT_EQ(TextAtEnd(file, atEnd), 0);
      ASSERT_EQ(atEnd, next == model.size()) << "round " << round << ", chunk " << chunk;
      if (atEnd) break;
      std::string_view line;
      ASSERT_EQ(ReadTextLine(file, line), 0);
      ASSERT_EQ(line, model[next]) << "round " << round << ", chunk " << chunk << ", line " << next;
      ++next;
    }
    EXPECT_EQ(CloseText(file), 0);
  }
}

TEST(TextFileBlocks, NothingAfterACtrlZIsRead) {
  // The read after the one that brings the Ctrl-Z fails, so reaching the end without an
  // error shows that it never came, whether the lines are read or skipped.
  const std::string texts[] = {
      "body\r\n\x1a"
      "From x\r\n",
      "body\x1a"
      "From x\r\n",
      "body\r\nFrom x\x1a"
      "From\r\n",
      "\x1a"
      "From x\r\n"};
  for (const std::string& text : texts) {
    for (bool skip : {false, true}) {
      TextFile file;
      OpenChunked(file, text + std::string(200, 'x'), text.find('\x1a') + 4, 2);
      Lines lines;
      for (;;) {
        if (skip) {
          ASSERT_EQ(SkipToLineBeginningWith(file, 'F'), 0) << text;
        }
        bool atEnd = false;
        ASSERT_EQ(TextAtEnd(file, atEnd), 0) << text;
        if (atEnd) break;
        std::string_view line;
        ASSERT_EQ(ReadTextLine(file, line), 0) << text;
        lines.emplace_back(line);
      }
      Lines expected;
      for (const std::string& line : ModelLines(text)) {
        if (!skip || line.starts_with('F')) expected.push_back(line);
      }
      EXPECT_EQ(lines, expected) << text << (skip ? ", skipping" : "");
      EXPECT_EQ(CloseText(file), 0);
    }
  }
}

// The reader meets a Ctrl-Z as it passes over the bytes: wherever one stands, in whatever
// place of a block, reached by reading or by skipping with any form of the searches, the
// text ends there.
TEST_P(TextFileBlocksForm, ACtrlZAnywhereEndsTheText) {
  const std::string text = "From a\r\nbody\r\n\r\nF\rFrom b\r\n\n\r\nxFrom c\r\nlast";
  for (std::size_t at = 0; at <= text.size(); ++at) {
    // A second Ctrl-Z after the text, for a search that went on.
    std::string bytes = text.substr(0, at) + '\x1a' + text.substr(at) + "\x1a\rFrom d\r\n";
    Lines model = ModelLines(bytes);
    Lines skipped;
    for (const std::string& line : model) {
      if (line.starts_with('F')) skipped.push_back(line);
    }
    for (std::size_t chunk : {1u, 2u, 3u, 5u, 8u, 13u, 4096u}) {
      TextFile read;
      OpenChunked(read, bytes, chunk);
      read.search = GetParam();
      EXPECT_EQ(test::ReadLines(read).lines, model) << "at " << at << ", chunk " << chunk;
      TextFile file;
      OpenChunked(file, bytes, chunk);
      file.search = GetParam();
      Lines lines;
      for (bool atEnd = false;;) {
        ASSERT_EQ(SkipToLineBeginningWith(file, 'F'), 0);
        ASSERT_EQ(TextAtEnd(file, atEnd), 0);
        if (atEnd) break;
        std::string_view line;
        ASSERT_EQ(ReadTextLine(file, line), 0);
        lines.emplace_back(line);
      }
      EXPECT_EQ(lines, skipped) << "at " << at << ", chunk " << chunk;
      EXPECT_EQ(CloseText(file), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TextFileBlocksForm, testing::ValuesIn(BlockSearchForms()),
                         FormName);

TEST(TextFileBlocks, SkippingReportsAFailedRead) {
  TextFile file;
  EXPECT_EQ(SkipToLineBeginningWith(file, 'F'), kErrorNotOpenForInput);
  OpenChunked(file, "line\r\nline\r\nFrom\r\n", 4, 2);
  EXPECT_EQ(SkipToLineBeginningWith(file, 'F'), EIO);
  EXPECT_EQ(CloseText(file), 0);
}

TEST(TextFileBlocks, AFailedReadInsideALineIsReported) {
  TextFile file;
  OpenChunked(file, "0123456789abcdef\r\n", 4, 3);
  bool atEnd = true;
  ASSERT_EQ(TextAtEnd(file, atEnd), 0);
  EXPECT_FALSE(atEnd);
  std::string_view line = "unchanged";
  EXPECT_EQ(ReadTextLine(file, line), EIO);
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(CloseText(file), 0);
}

}  // namespace
}  // namespace yubin::platform
