// Every form of the block searches returns what the plain form returns: at each alignment of
// a line end or a Ctrl-Z within the widest loads, at the end of the block, and along random
// texts and the fixture mailboxes. And the form chosen is the widest the processor runs, and
// each form's flag says what the processor itself answers.
#include "platform/block_search.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "each_block_search.h"
#include "support/dos_line_model.h"
#include "support/test_files.h"

namespace yubin::platform {
namespace {

// The text laid out as the reader leaves a block: the sentinel CR after it, then the bytes
// the searches may load (cleared, or what stood after a Ctrl-Z that ended the text), and
// nothing more, so that a load further out is a fault under the sanitizers.
class Block {
 public:
  explicit Block(std::string_view text, std::string_view beyond = {})
      : bytes_(text.begin(), text.end()) {
    bytes_.push_back('\r');
    bytes_.insert(bytes_.end(), beyond.begin(), beyond.end());
    bytes_.resize(text.size() + 64, '\0');
  }
  const char* At(std::size_t offset) const { return bytes_.data() + offset; }
  const char* End() const { return bytes_.data() + bytes_.size() - 64; }

 private:
  std::vector<char> bytes_;
};

// The offsets of the line starts found one after another from `from` to the end.
std::vector<std::ptrdiff_t> WalkLineStarts(const BlockSearch& form, const Block& block,
                                           std::size_t from) {
  std::vector<std::ptrdiff_t> found;
  for (const char* at = block.At(from);
       (at = form.findLineStart(at, block.End(), 'F')) != block.End();)
    found.push_back(at - block.At(0));
  return found;
}

// The offsets of the line ends found one after another from `from` to the end.
std::vector<std::ptrdiff_t> WalkLineEnds(const BlockSearch& form, const Block& block,
                                         std::size_t from) {
  std::vector<std::ptrdiff_t> found;
  for (const char* at = block.At(from); (at = form.findLineEnd(at, block.End())) != block.End();
       ++at)
    found.push_back(at - block.At(0));
  return found;
}

std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  for (const char* name : {"one_read_two_unread.txt", "subject_listing.txt", "odd_bytes.txt",
                           "columns_and_labels.txt"})
    texts.push_back(test::Fixture(name));
  std::mt19937 random(22);
  for (int round = 0; round < 200; ++round)
    texts.push_back(test::LineStartNoise(random, random() % 3000));
  return texts;
}

class BlockSearchForm : public EachBlockSearch {};

TEST_P(BlockSearchForm, FindsTheLineEndAtEveryAlignment) {
  const BlockSearch& form = GetParam();
  // Bytes that come near a stop without being one: the neighbours of CR and Ctrl-Z, an LF,
  // and the same with the top bit set.
  const std::string decoys = "a\x0c\x0e\x19\x1b\n\x8d\x9a";
  for (std::string_view stop : {"\r", "\x1a", ""}) {    // "": none before the block's end
    for (std::size_t shift = 0; shift < 64; ++shift) {  // where the search starts
      for (std::size_t at = 0; at < 140; ++at) {        // where the stop stands after it
        std::string text;
        while (text.size() < shift + at) text += decoys;
        text.resize(shift + at);
        text += stop;
        if (!stop.empty()) text += "x\r\x1a";  // later stops, which must not be taken
        Block block(text, "\x1a\rx");
        const char* expected = stop.empty() ? block.End() : block.At(shift + at);
        EXPECT_EQ(form.findLineEnd(block.At(shift), block.End()), expected)
            << testing::PrintToString(stop) << ", shift " << shift << ", at " << at;
      }
    }
  }
}

TEST_P(BlockSearchForm, FindsTheLineStartAtEveryAlignmentOfALineEnd) {
  const BlockSearch& form = GetParam();
  // Bytes that come near a line start without making one: F after a TAB or a form feed (bytes
  // below CR, as the wide forms first look for), after an LF that follows no CR, and alone.
  const std::string decoys =
      "aF\tF\x0c"
      "F\nFb";
  // What stands before the F, and where in it the search stops (-1: at the block's end).
  // A Ctrl-Z stops it wherever it stands, before a line start or as its first byte.
  struct {
    std::string_view end;
    int stop;
  } const ends[] = {{"\r", 1},       {"\r\n", 2},     {"\r\r\n", 3},  {"\n", -1},
                    {"\n\r\n", 3},   {"\t", -1},      {"\x1a", 0},    {"\n\x1a", 1},
                    {"\x1a\r\n", 0}, {"\r\n\x1a", 2}, {"\r\x1a\n", 1}};
  for (const auto& lineEnd : ends) {
    for (std::size_t shift = 0; shift < 64; ++shift) {  // where the search starts
      for (std::size_t at = 0; at < 140; ++at) {        // where the line end stands after it
        for (int tail = 0; tail < 3; ++tail) {          // F last, then a line, then litter beyond
          std::string text;
          while (text.size() < shift + at) text += decoys;
          text.resize(shift + at);
          std::size_t stop = text.size() + static_cast<std::size_t>(lineEnd.stop);
          if (lineEnd.stop >= 0 && stop == shift) continue;  // lineStart is the caller's to test
          text += lineEnd.end;
          text += tail == 1 ? "Fx\r\nmore" : "F";
          Block block(text, tail == 2 ? "\x1a\r\nF\rF\x1a" : "");
          const char* expected = lineEnd.stop >= 0 ? block.At(stop) : block.End();
          EXPECT_EQ(form.findLineStart(block.At(shift), block.End(), 'F'), expected)
              << "end " << testing::PrintToString(lineEnd.end) << ", shift " << shift << ", at "
              << at << ", tail " << tail;
        }
      }
    }
  }
}

TEST_P(BlockSearchForm, FindsTheSameLineEndsAndStartsAlongATextAsThePlainOne) {
  const BlockSearch& plain = BlockSearchForms().front();
  for (const std::string& text : Texts()) {
    Block block(text);
    for (std::size_t from : {std::size_t{0}, text.find("\r\n") + 2}) {
      if (from > text.size()) continue;
      EXPECT_EQ(WalkLineStarts(GetParam(), block, from), WalkLineStarts(plain, block, from))
          << text.size();
      EXPECT_EQ(WalkLineEnds(GetParam(), block, from), WalkLineEnds(plain, block, from))
          << text.size();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, BlockSearchForm, testing::ValuesIn(BlockSearchForms()), FormName);

// The plain form first; the chosen one is the widest that runs. The name is printed, so
// that a run under an emulated processor shows which form it chose.
TEST(BlockSearch, TheChosenFormIsTheWidestTheProcessorRuns) {
  ASSERT_STREQ(BlockSearchForms().front().name, "plain");
  const BlockSearch& chosen = ChosenBlockSearch();
  std::cout << "chosen form: " << chosen.name << "\n";
  EXPECT_TRUE(chosen.runs);
  bool past = false;
  for (const BlockSearch& form : BlockSearchForms()) {
    if (past) {
      EXPECT_FALSE(form.runs) << form.name;
    }
    past = past || &form == &chosen;
  }
  EXPECT_TRUE(past);
}

#if defined(__x86_64__) && defined(__GNUC__)
struct CpuidAnswer {
  std::uint32_t a, b, c, d;
};

CpuidAnswer Cpuid(std::uint32_t leaf) {
  CpuidAnswer answer{};
  __asm__ volatile("cpuid"
                   : "=a"(answer.a), "=b"(answer.b), "=c"(answer.c), "=d"(answer.d)
                   : "a"(leaf), "c"(0));
  return answer;
}

// Asked of the processor with its own instructions, apart from the compiler's test that the
// table uses: the instruction set, and that the system saves the registers it needs (the
// XCR0 bits of the SSE and AVX state, and for AVX-512 of the mask and upper registers).
bool ProcessorRuns(std::string_view form) {
  bool sse2 = (Cpuid(1).d >> 26 & 1) != 0;
  if (form == "SSE2") return sse2;
  bool osSaves = (Cpuid(1).c >> 27 & 1) != 0;
  std::uint64_t saved = 0;
  if (osSaves) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    saved = std::uint64_t{high} << 32 | low;
  }
  std::uint32_t extended = Cpuid(0).a >= 7 ? Cpuid(7).b : 0;
  if (form == "AVX2") return (extended >> 5 & 1) != 0 && (saved & 0x6) == 0x6;
  if (form == "AVX-512BW") return (extended >> 30 & 1) != 0 && (saved & 0xe6) == 0xe6;
  return form == "plain";
}

// A wrong flag shows in no search result where a wider form covers it, and elsewhere only as
// an illegal instruction or a narrower form chosen; under emulated processors
// (scripts/ci/20-emulated-forms.sh) this test meets the processors this machine is not.
TEST(BlockSearch, EachFormRunsExactlyWhereTheProcessorSaysItDoes) {
  for (const BlockSearch& form : BlockSearchForms())
    EXPECT_EQ(form.runs, ProcessorRuns(form.name)) << form.name;
}
#endif

}  // namespace
}  // namespace yubin::platform
