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

template <std::size_t N>
bool ContainsAny(std::string_view text, const std::array<std::string_view, N>& patterns) {
  for (std::string_view pattern : patterns) {
    if (ContainsText(text, pattern)) return true;
  }
  return false;
}

constexpr std::array<std::string_view, 7> kWeekdayPatterns{" Sun", " Mon", " Tue", " Wed",
                                                           " Thu", " Fri", " Sat"};
constexpr std::array<std::string_view, 12> kMonthPatterns{" Jan ", " Feb ", " Mar ", " Apr ",
                                                          " May ", " Jun ", " Jul ", " Aug ",
                                                          " Sep ", " Oct ", " Nov ", " Dec "};

// Positions of the date pieces in the date text: start and length.
struct DateLayout {
  long month, day, time, year;
};
constexpr DateLayout kMonthFirst{5, 9, 12, 23};
constexpr DateLayout kDayFirst{9, 6, 18, 15};

}  // namespace

bool IsEnvelopeLine(std::string_view text) {
  return StartsWith(text, "From ") && PositionOf(text, ".") != 0 && PositionOf(text, "@") != 0 &&
         PositionOf(text, ":") != 0 && ContainsAny(text, kWeekdayPatterns) &&
         ContainsAny(text, kMonthPatterns);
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
