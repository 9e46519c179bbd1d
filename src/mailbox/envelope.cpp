#include "mailbox/envelope.h"

#include <array>
#include <bit>
#include <cstdint>

#include "text/text_ops.h"

namespace yubin {
namespace {

struct Mapping {
  std::string_view from;
  std::string_view to;
};

constexpr std::array<Mapping, 7> kWeekdays{{
    {"Sun", "\x93\xfa"},  // 日
    {"Mon", "\x8c\x8e"},  // 月
    {"Tue", "\x89\xce"},  // 火
    {"Wed", "\x90\x85"},  // 水
    {"Thu", "\x96\xd8"},  // 木
    {"Fri", "\x8b\xe0"},  // 金
    {"Sat", "\x93\x79"},  // 土
}};

constexpr std::array<Mapping, 12> kMonths{{
    {"Jan", "01"},
    {"Feb", "02"},
    {"Mar", "03"},
    {"Apr", "04"},
    {"May", "05"},
    {"Jun", "06"},
    {"Jul", "07"},
    {"Aug", "08"},
    {"Sep", "09"},
    {"Oct", "10"},
    {"Nov", "11"},
    {"Dec", "12"},
}};

template <std::size_t N>
Text Translate(const std::array<Mapping, N>& table, std::string_view text) {
  for (const Mapping& row : table) {
    if (row.from == text) return Text(row.to);
  }
  return Text(text);
}

constexpr std::array<std::string_view, 7> kWeekdayPatterns{" Sun", " Mon", " Tue", " Wed",
                                                           " Thu", " Fri", " Sat"};
constexpr std::array<std::string_view, 12> kMonthPatterns{" Jan ", " Feb ", " Mar ", " Apr ",
                                                          " May ", " Jun ", " Jul ", " Aug ",
                                                          " Sep ", " Oct ", " Nov ", " Dec "};

// Entry c: bit k for the weekday pattern k, bit 16 + k for the month pattern k, when that
// pattern is a blank followed by the byte c.
constexpr std::array<std::uint32_t, 256> kPatternsBySecondByte = [] {
  static_assert(kWeekdayPatterns.size() <= 16 && kMonthPatterns.size() <= 16);
  std::array<std::uint32_t, 256> table{};
  for (std::size_t k = 0; k < kWeekdayPatterns.size(); ++k) {
    table[static_cast<unsigned char>(kWeekdayPatterns[k][1])] |= std::uint32_t{1} << k;
  }
  for (std::size_t k = 0; k < kMonthPatterns.size(); ++k) {
    table[static_cast<unsigned char>(kMonthPatterns[k][1])] |= std::uint32_t{1} << (16 + k);
  }
  return table;
}();

// The one-pass search is in its starting state when it reaches `at` unless the bytes just
// before `at` are a partial match, that is, a beginning of the pattern. Where none is, an
// occurrence of the pattern at `at` is one that the one-pass search finds.
bool ReachedUnbroken(std::string_view text, std::size_t at, std::string_view pattern) {
  for (std::size_t k = 1; k < pattern.size() && k <= at; ++k) {
    if (text.substr(at - k, k) == pattern.substr(0, k)) return false;
  }
  return true;
}

// Bits as in kPatternsBySecondByte: in `standing` for every pattern that occurs in the text
// as it stands, in `found` for those of them that the one-pass search surely finds.
struct Occurrences {
  std::uint32_t standing = 0;
  std::uint32_t found = 0;
};

Occurrences FindOccurrences(std::string_view text) {
  Occurrences seen;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != ' ') continue;
    std::string_view rest = text.substr(at);
    for (std::uint32_t bits = kPatternsBySecondByte[static_cast<unsigned char>(rest[1])]; bits != 0;
         bits &= bits - 1) {
      int bit = std::countr_zero(bits);
      std::string_view pattern = bit < 16 ? kWeekdayPatterns[bit] : kMonthPatterns[bit - 16];
      if (!rest.starts_with(pattern)) continue;
      seen.standing |= std::uint32_t{1} << bit;
      if (ReachedUnbroken(text, at, pattern)) seen.found |= std::uint32_t{1} << bit;
    }
  }
  return seen;
}

// The one-pass search finds a pattern only where the pattern stands in the text as it is,
// so the look at every blank above leaves it with the one or two patterns that stand in
// the line, and with none at all where one of them is surely found.
template <std::size_t N>
bool ContainsAny(std::string_view text, const std::array<std::string_view, N>& patterns,
                 std::uint32_t standing, std::uint32_t found) {
  if (found != 0) return true;
  for (std::size_t k = 0; standing != 0; ++k, standing >>= 1) {
    if ((standing & 1) != 0 && ContainsText(text, patterns[k])) return true;
  }
  return false;
}

// Positions of the date pieces in the date text: start and length.
struct DateLayout {
  long month, day, time, year;
};
constexpr DateLayout kMonthFirst{5, 9, 12, 23};
constexpr DateLayout kDayFirst{9, 6, 18, 15};

// Kept out of line so that the test of a body line costs no more than its first byte.
[[gnu::noinline]] bool PassesEnvelopeTests(std::string_view text) {
  if (!(StartsWith(text, "From ") && PositionOf(text, ".") != 0 && PositionOf(text, "@") != 0 &&
        PositionOf(text, ":") != 0)) {
    return false;
  }
  Occurrences seen = FindOccurrences(text);
  return ContainsAny(text, kWeekdayPatterns, seen.standing & 0xffff, seen.found & 0xffff) &&
         ContainsAny(text, kMonthPatterns, seen.standing >> 16, seen.found >> 16);
}

}  // namespace

bool IsEnvelopeLine(std::string_view text) {
  // Almost every line of a mailbox is a body line, whose first byte settles the prefix test.
  return !text.empty() && text[0] == 'F' && PassesEnvelopeTests(text);
}

void ParseEnvelope(std::string_view line, MessageInfo& message) {
  std::string_view rest = Copy(line, 6, 255);
  long blank = PositionOf(rest, " ");
  Text sender = LowerAscii(Copy(rest, 1, blank - 1));
  long dot = PositionOf(sender, ".");
  message.Sender = dot != 0 ? Copy(sender, 1, dot - 1) : std::string_view();

  std::string_view date = blank == 0 ? rest : Copy(rest, blank + 1, 255);
  message.Weekday = KanjiWeekday(Copy(date, 1, 3));
  const DateLayout& layout = date.size() >= 4 && date[3] == ',' ? kDayFirst : kMonthFirst;
  message.MonthName = Copy(date, layout.month, 3);
  message.Day = Copy(date, layout.day, 2);
  message.Time = Copy(date, layout.time, 5);
  message.Year = Copy(date, layout.year, 2);
  message.MonthNumber = MonthNameToNumber(message.MonthName);
}

Text KanjiWeekday(std::string_view text) { return Translate(kWeekdays, text); }

Text MonthNameToNumber(std::string_view text) { return Translate(kMonths, text); }

bool IsSystemSender(const MessageInfo& message) {
  return StartsWith(message.Sender, "postmaster@") || StartsWith(message.Sender, "mailer-daemon@");
}

}  // namespace yubin
