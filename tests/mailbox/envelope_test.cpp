/*
 * Checks how a mailbox's "From " line is recognised, taken apart and judged by its sender.
 * IsEnvelopeLine only looks for pieces of text, while ParseEnvelope reads fixed positions and also
 * fills a MessageInfo from lines the first would refuse. The lower-cased sender it leaves there is
 * the form IsSystemSender compares.
 */
#include "mailbox/envelope.h"

#include <gtest/gtest.h>

#include <string>

namespace yubin {
namespace {

// The blank belongs to the weekday pattern. With two blanks before Mon, the second breaks the
// match the first began and is not tried as a new start, so the weekday is missed. The same line
// ending in " Tue" passes, since a weekday counts wherever it stands.
TEST(IsEnvelopeLine, AcceptsBothLayoutsAndRejectsLookAlikes) {
  struct {
    const char* line;
    bool accepted;
  } cases[] = {
      {"From taro@example.co.jp Mon Jan  3 12:34:56 1994", true},
      {"From taro@example.co.jp Tue, 04 Jan 1994 09:05:00 +0900", true},
      {"From  taro@example.co.jp Mon Jan  3 12:34:56 1994", true},  // two blanks after From
      {"from taro@example.co.jp Mon Jan  3 12:34:56 1994", false},
      {">From taro@example.co.jp Mon Jan  3 12:34:56 1994", false},
      {"From taro@example.co.jp mon jan  3 12:34:56 1994", false},
      {"From taro.example.co.jp Mon Jan  3 12:34:56 1994", false},   // no "@"
      {"From taro@example Mon Jan  3 12:34:56 1994", false},         // no "."
      {"From taro@example.co.jp Mon Jan  3 1994", false},            // no ":"
      {"From taro@example.co.jp  Mon Jan  3 12:34:56 1994", false},  // weekday after two blanks
      {"From taro@example.co.jp  Mon Jan  3 12:34:56 1994 Tue", true},
      {"From taro@example.co.jp Mon Jan3 12:34:56 1994", false},  // month needs its blanks
      {"From me, see you Mon Jan 3 at 12:30 @ the.cafe", true},   // pieces anywhere
      {"From ", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsEnvelopeLine(c.line), c.accepted) << c.line;
}

// Parse fills this by position and every member is a string, so a changed order here still
// compiles but compares the wrong fields.
struct Fields {
  std::string sender, weekday, monthName, monthNumber, day, time, year;
};

Fields Parse(const std::string& line) {
  MessageInfo message;
  ParseEnvelope(line, message);
  return {std::string(message.Sender.View()),    std::string(message.Weekday.View()),
          std::string(message.MonthName.View()), std::string(message.MonthNumber.View()),
          std::string(message.Day.View()),       std::string(message.Time.View()),
          std::string(message.Year.View())};
}

void ExpectFields(const std::string& line, const Fields& expected) {
  Fields got = Parse(line);
  EXPECT_EQ(got.sender, expected.sender) << line;
  EXPECT_EQ(got.weekday, expected.weekday) << line;
  EXPECT_EQ(got.monthName, expected.monthName) << line;
  EXPECT_EQ(got.monthNumber, expected.monthNumber) << line;
  EXPECT_EQ(got.day, expected.day) << line;
  EXPECT_EQ(got.time, expected.time) << line;
  EXPECT_EQ(got.year, expected.year) << line;
}

TEST(ParseEnvelope, ReadsTheFixedPositionsOfEitherLayout) {
  // 月 and 火 in Shift_JIS.
  ExpectFields("From Taro@Example.co.jp Mon Jan  3 12:34:56 1994",
               {"taro@example", "\x8c\x8e", "Jan", "01", " 3", "12:34", "94"});
  ExpectFields("From taro@example.co.jp Tue, 04 Jan 1994 09:05:00 +0900",
               {"taro@example", "\x89\xce", "Jan", "01", "04", "09:05", "94"});
  // Counted from the weekday, the comma layout has its day at 5, month at 8, year at 14 and time
  // at 17. The short day and year shift the text but not these offsets, so the month reads "an ",
  // which is no known name and is repeated as the number.
  ExpectFields("From x@y.z Tue, 4 Jan 94 09:05:00 +0900",
               {"x@y", "\x89\xce", "an ", "an ", "4 ", "05:00", "09"});
  // Without seconds the last two digits of 1999 stand at 19 and 20 from the weekday, but this
  // layout reads the year at 22, past the end, so it stays empty.
  ExpectFields("From x@y.z Fri Dec 31 23:59 1999",
               {"x@y", "\x8b\xe0", "Dec", "12", "31", "23:59", ""});
  ExpectFields("From x@y.z Sat Jan  1 00:00:00 2000",
               {"x@y", "\x93\x79", "Jan", "01", " 1", "00:00", "00"});
  ExpectFields("From x@y.z Xyz Foo  1 00:00:00 2000",
               {"x@y", "Xyz", "Foo", "Foo", " 1", "00:00", "00"});
}

// The dot must lie between "From " and the next blank. The field is empty without one, and also
// when a second blank ends it at once or no blank ends it at all.
TEST(ParseEnvelope, CutsTheSenderAtItsFirstDot) {
  struct {
    const char* line;
    const char* sender;
  } cases[] = {
      {"From first.last@example.com Mon Jan  3 12:34:56 1994", "first"},
      {"From TARO@MAIL.EXAMPLE.JP Mon Jan  3 12:34:56 1994", "taro@mail"},
      {"From taro@localhost Mon Jan  3 12:34:56 1994.", ""},   // the only dot is in the date
      {"From  taro@example.jp Mon Jan  3 12:34:56 1994", ""},  // two blanks: empty field
      {"From taro@example.jp", ""},                            // no blank at all
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.line).sender, c.sender) << c.line;
}

TEST(ParseEnvelope, EveryWeekdayAndMonthHasItsValue) {
  const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const char* kanji[] = {"\x93\xfa", "\x8c\x8e", "\x89\xce", "\x90\x85",
                         "\x96\xd8", "\x8b\xe0", "\x93\x79"};  // 日月火水木金土
  for (int i = 0; i < 7; ++i) EXPECT_EQ(KanjiWeekday(days[i]).View(), kanji[i]);
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* numbers[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(MonthNameToNumber(months[i]).View(), numbers[i]);
  EXPECT_EQ(KanjiWeekday("mon").View(), "mon");
  EXPECT_EQ(MonthNameToNumber("JAN").View(), "JAN");
}

// The bare word postmaster is refused, so the prefix reaches beyond the name. Capitals are refused
// because ParseEnvelope has already lowered them.
TEST(IsSystemSender, IsAPrefixTestOnTheLowerCasedSender) {
  struct {
    const char* sender;
    bool system;
  } cases[] = {{"postmaster@example", true},    {"mailer-daemon@mail", true},
               {"Postmaster@example", false},   {"postmaster", false},
               {"x-postmaster@example", false}, {"", false}};
  for (const auto& c : cases) {
    MessageInfo message;
    message.Sender = c.sender;
    EXPECT_EQ(IsSystemSender(message), c.system) << c.sender;
  }
}

}  // namespace
}  // namespace yubin
