// IsEnvelopeLine against the plain reading of its tests: every weekday and month pattern
// tried with the one-pass search, on lines built to put each pattern, and its near misses,
// in every kind of place.
#include "mailbox/envelope.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_ops.h"

namespace yubin {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays{" Sun", " Mon", " Tue", " Wed",
                                                    " Thu", " Fri", " Sat"};
constexpr std::array<std::string_view, 12> kMonths{" Jan ", " Feb ", " Mar ", " Apr ",
                                                   " May ", " Jun ", " Jul ", " Aug ",
                                                   " Sep ", " Oct ", " Nov ", " Dec "};

bool PlainEnvelopeTest(std::string_view text) {
  auto any = [&](const auto& patterns) {
    for (std::string_view pattern : patterns) {
      if (ContainsText(text, pattern)) return true;
    }
    return false;
  };
  return StartsWith(text, "From ") && PositionOf(text, ".") != 0 && PositionOf(text, "@") != 0 &&
         PositionOf(text, ":") != 0 && any(kWeekdays) && any(kMonths);
}

TEST(IsEnvelopeLine, AgreesWithEveryPatternTriedInTurn) {
  // Pieces that make and break the patterns: whole ones, cut ones, doubled blanks.
  std::vector<std::string> pieces{" ",  "  ", "a@b.c", ":",   "12:34:56", "1994", "x",
                                  "Ja", " J", " M",    " Mo", "Mon",      "Jan"};
  for (std::string_view p : kWeekdays) pieces.emplace_back(p);
  for (std::string_view p : kMonths) {
    pieces.emplace_back(p);
    pieces.emplace_back(p.substr(0, 4));
  }
  std::mt19937 random(1994);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    // Most lines carry the ".", "@" and ":", so that the weekday and month tests decide.
    std::string line = random() % 8 == 0 ? "From " : "From a@b.c:";
    for (int n = 1 + static_cast<int>(random() % 12); n > 0; --n)
      line += pieces[random() % pieces.size()];
    bool expected = PlainEnvelopeTest(line);
    accepted += expected;
    ASSERT_EQ(IsEnvelopeLine(line), expected) << '"' << line << '"';
  }
  EXPECT_GT(accepted, 2000);  // both answers well represented
  EXPECT_LT(accepted, 18000);
}

TEST(IsEnvelopeLine, AgreesWithThePlainReadingAtTheEdges) {
  const std::string filler(255, 'x');
  const std::string cases[] = {
      "From a@b.c: Mon Jan",                                // month cut by the end of the line
      "From a@b.c: Mon Ja",                                 // cut inside the name
      "From a@b.c: Mo Jan ",                                // weekday cut by a blank
      "From a@b.c: Ma May Mon",                             // a broken " May " eats the next blank
      "From a@b.c: M Mon Jan ",                             // a broken " Mon" eats the next blank
      "From a@b.c:  Mon  Jan ",                             // doubled blanks before both
      "From a@b.c: Sun Jan Jan ",                           // the month stands twice, once unbroken
      "From a@b.c: MonJan ",                                // the month needs its own blank
      "From a@b.c: Mon Mon Jan ",                           // a weekday twice
      "From a@b.c:" + filler.substr(0, 236) + " Mon Jan ",  // a 255-byte line, both at its end
      "From a@b.c:" + filler.substr(0, 237) + " Mon Jan",   // 255 bytes, the month cut
      ("From a@b.c: Mon Jan " + filler).substr(0, 255),     // 255 bytes, both at its start
      "From . @ : Mon Jan ",
      "From .@ Mon Jan ",  // no ":"
  };
  for (const std::string& line : cases) {
    EXPECT_EQ(IsEnvelopeLine(line), PlainEnvelopeTest(line)) << '"' << line << '"';
  }
}

TEST(IsEnvelopeLine, FindsEveryMonthAndWeekday) {
  for (std::string_view day : kWeekdays) {
    for (std::string_view month : kMonths) {
      std::string line = "From a@b.c" + std::string(day) + std::string(month) + " 3 12:34:56 1994";
      EXPECT_TRUE(IsEnvelopeLine(line)) << line;
      line = "From a@b.c " + std::string(day) + std::string(month) + " 3 12:34:56 1994";
      EXPECT_FALSE(IsEnvelopeLine(line)) << line << " (weekday after two blanks)";
    }
  }
}

}  // namespace
}  // namespace yubin
