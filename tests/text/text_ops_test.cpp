#include "text/text_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

namespace yubin {
namespace {

// Positions count from one, and 0 means not found, which is also the answer for an empty pattern.
struct SearchCase {
  std::string text;
  std::string pattern;
  int findText;    // FindText, with its restart rule
  int positionOf;  // PositionOf, the ordinary search
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << '"' << c.pattern << "\" in \"" << c.text << '"';
}

class Search : public testing::TestWithParam<SearchCase> {};

TEST_P(Search, BothSearchesGiveTheirPositions) {
  const SearchCase& c = GetParam();
  EXPECT_EQ(FindText(c.text, c.pattern), c.findText) << c.text << " / " << c.pattern;
  // ContainsText has to follow FindText, not PositionOf: for "ab" in "aab" it is false although
  // PositionOf gives 2.
  EXPECT_EQ(ContainsText(c.text, c.pattern), c.findText != 0);
  EXPECT_EQ(PositionOf(c.text, c.pattern), c.positionOf) << c.text << " / " << c.pattern;
}

// Rows where the two numbers differ show the restart rule: after a partial match fails, FindText
// goes back to the pattern's start but does not try the failing character again. In "aab" the
// second "a" fails against "b" and is used up, then "b" does not match "a", so the result is 0.
// "xab" has no false start, and both give 2.
INSTANTIATE_TEST_SUITE_P(Table, Search,
                         testing::Values(SearchCase{"aab", "ab", 0, 2},       //
                                         SearchCase{"xab", "ab", 2, 2},       //
                                         SearchCase{"abab", "bab", 2, 2},     //
                                         SearchCase{"abcabc", "ca", 3, 3},    //
                                         SearchCase{"aab", "b", 3, 3},        //
                                         SearchCase{"aaab", "aab", 0, 2},     //
                                         SearchCase{"x  Mon", " Mon", 0, 3},  //
                                         SearchCase{"x Mon", " Mon", 2, 2},   //
                                         SearchCase{"", "a", 0, 0},           //
                                         SearchCase{"abc", "", 0, 0},         //
                                         SearchCase{"ab", "abc", 0, 0},       //
                                         SearchCase{"abc", "abc", 1, 1},      //
                                         SearchCase{"==?X?", "=?X?", 0, 2}));

// The one pass as it reads, byte by byte: after a partial match breaks, the search goes on
// after the breaking byte.
std::uint16_t FindTextByteByByte(std::string_view text, std::string_view pattern) {
  if (text.empty() || pattern.empty()) return 0;
  std::size_t i = 0;
  for (std::size_t j = 0; j < text.size(); ++j) {
    if (text[j] == pattern[i]) {
      if (i + 1 == pattern.size()) return static_cast<std::uint16_t>(j + 2 - pattern.size());
      ++i;
    } else {
      i = 0;
    }
  }
  return 0;
}

TEST(Search, FindTextAgreesWithTheByteLoop) {
  // Few letters, so that partial matches break and restart inside each other.
  const std::string_view patterns[] = {"a", "ab", "aab", "aba", "abab", "bba", " Mon", "=?"};
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t size = random() % 40; text.size() < size;) text += "ab =?M"[random() % 6];
    for (std::string_view pattern : patterns)
      EXPECT_EQ(FindText(text, pattern), FindTextByteByByte(text, pattern))
          << '"' << pattern << "\" in \"" << text << '"';
  }
}

TEST(StartsWith, IsAnExactPrefixTest) {
  EXPECT_TRUE(StartsWith("", ""));
  EXPECT_TRUE(StartsWith("abc", ""));
  EXPECT_TRUE(StartsWith("From x", "From "));
  EXPECT_FALSE(StartsWith("from x", "From "));
  EXPECT_FALSE(StartsWith("From", "From "));
}

TEST(CaseMapping, ChangesAsciiLettersByteByByte) {
  EXPECT_EQ(LowerAscii("ABC xyz").View(), "abc xyz");
  EXPECT_EQ(UpperAscii("ABC xyz").View(), "ABC XYZ");
  // These four characters sit just outside the ranges A-Z and a-z, so an off-by-one range check
  // would change them.
  EXPECT_EQ(LowerAscii("@[`{").View(), "@[`{");
  EXPECT_EQ(UpperAscii("@[`{").View(), "@[`{");
  // The second byte of a double-byte character is changed too.
  EXPECT_EQ(LowerAscii("\x82\x41").View(), "\x82\x61");
  EXPECT_EQ(UpperAscii("\x83\x61").View(), "\x83\x41");
}

// Width is exact, not a minimum: 1000 at width 3 keeps its last three digits, "000", while 42 at
// width 6 gains four zeros.
TEST(ZeroPad, PadsOrKeepsTheLastDigits) {
  struct {
    std::uint16_t value;
    int width;
    const char* expected;
  } cases[] = {{1, 3, "001"},    {0, 3, "000"},       {123, 3, "123"}, {1000, 3, "000"},
               {1234, 3, "234"}, {65535, 5, "65535"}, {7, 1, "7"},     {42, 6, "000042"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ZeroPad(c.value, c.width).View(), c.expected) << c.value << " " << c.width;
  }
}

// The cut at the first dot covers folders too: "C:\OLD.V1\PROG.EXE" shrinks to "C:\OLD", whose
// last part gives "old". A path ending in a separator has no last part and gives an empty name.
TEST(ProgramBaseName, TakesTheNameBeforeTheFirstDotOfTheWholePath) {
  struct {
    const char* path;
    const char* expected;
  } cases[] = {{"C:\\BIN\\PROG.EXE", "prog"},
               {"C:/BIN/PROG.EXE", "prog"},
               {"A:PROG.EXE", "prog"},
               {"PROG", "prog"},
               {"C:\\OLD.V1\\PROG.EXE", "old"},
               {"", ""},
               {"/usr/local/bin/yubin", "yubin"},
               {"/home/x/", ""}};
  for (const auto& c : cases) EXPECT_EQ(ProgramBaseName(c.path).View(), c.expected) << c.path;
}

// A count past the end is clipped, so 10 from position 4 gives "lo"; a start just past the end, or
// a zero or negative count, gives an empty text.
TEST(Copy, FollowsThePositionRules) {
  EXPECT_EQ(Copy("hello", 2, 3), "ell");
  EXPECT_EQ(Copy("hello", 4, 10), "lo");
  EXPECT_EQ(Copy("hello", 6, 1), "");
  EXPECT_EQ(Copy("hello", 1, 0), "");
  EXPECT_EQ(Copy("hello", 1, -1), "");
}

}  // namespace
}  // namespace yubin
