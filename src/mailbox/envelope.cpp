#include "mailbox/envelope.h"

#include <array>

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

// When no beginning of the pattern ends right before `at`, no partial match is under way
// as the one-pass search reaches `at`, so it finds an occurrence of the pattern there.
bool ReachedUnbroken(std::string_view text, std::size_t at, std::string_view pattern) {
  for (std::size_t k = 1; k < pattern.size() && k <= at; ++k) {
    if (text.substr(at - k, k) == pattern.substr(0, k)) return false;
  }
  return true;
}

// The bytes that stand second in one of the patterns, after their blank.
template <std::size_t N>
constexpr std::array<bool, 256> SecondBytes(const std::array<std::string_view, N>& patterns) {
  std::array<bool, 256> second{};
  for (std::string_view pattern : patterns) second[static_cast<unsigned char>(pattern[1])] = true;
  return second;
}

constexpr std::array<bool, 256> kWeekdaySeconds = SecondBytes(kWeekdayPatterns);
constexpr std::array<bool, 256> kMonthSeconds = SecondBytes(kMonthPatterns);

// Whether ContainsText finds one of the patterns, all of which begin with a blank. The
// one-pass search finds a pattern only where it stands in the line, so one look at each
// blank and the byte after it settles most lines, and the search itself runs only for a
// pattern that stands in the line but is not surely found there. Calling ContainsText for
// every pattern in turn, the plain reading, searches each envelope line once for each of
// the nineteen patterns. Going from blank to blank by a search, and trying the patterns
// only after a byte that one of them has second, passes over most blanks at once.
// IsEnvelopeLine.AgreesWithEveryPatternTriedInTurn holds it to the plain reading.
template <std::size_t N>
bool ContainsAny(std::string_view text, const std::array<std::string_view, N>& patterns,
                 const std::array<bool, 256>& seconds) {
  std::array<bool, N> standing{};
  for (std::size_t at = text.find(' '); at != std::string_view::npos && at + 1 < text.size();
       at = text.find(' ', at + 1)) {
    if (!seconds[static_cast<unsigned char>(text[at + 1])]) continue;
    std::string_view rest = text.substr(at);
    for (std::size_t k = 0; k < N; ++k) {
      if (rest[1] != patterns[k][1] || !rest.starts_with(patterns[k])) continue;
      if (ReachedUnbroken(text, at, patterns[k])) return true;
      standing[k] = true;
    }
  }
  for (std::size_t k = 0; k < N; ++k) {
    if (standing[k] && ContainsText(text, patterns[k])) return true;
  }
  return false;
}

// Whether the byte stands in the text, found by one search for it. PositionOf(text, ".") != 0
// asks the same, but its string search compares again at every hit.
// IsEnvelopeLine.AgreesWithThePlainReadingAtTheEdges holds it to the plain reading.
bool Contains(std::string_view text, char byte) {
  return text.find(byte) != std::string_view::npos;
}

// Positions of the date pieces in the date text: start and length.
struct DateLayout {
  long month, day, time, year;
};
constexpr DateLayout kMonthFirst{5, 9, 12, 23};
constexpr DateLayout kDayFirst{9, 6, 18, 15};

// Kept out of line so that the test of a body line costs no more than its first byte.
[[gnu::noinline]] bool PassesEnvelopeTests(std::string_view text) {
  return StartsWith(text, "From ") && Contains(text, '.') && Contains(text, '@') &&
         Contains(text, ':') && ContainsAny(text, kWeekdayPatterns, kWeekdaySeconds) &&
         ContainsAny(text, kMonthPatterns, kMonthSeconds);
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
