#include "report/list_lines.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/std_output.h"
#include "text/text_ops.h"

namespace yubin {
namespace {

constexpr std::size_t kSenderColumn = 15;

struct StatusLabel {
  std::string_view status;
  std::string_view label;
};

constexpr std::array<StatusLabel, 5> kLabels{{
    {" O", "\x20\x8a\x4a\x95\x95\x20"},  // " 開封 " opened
    {"O", "\x20\x8a\x4a\x95\x95\x20"},   // " 開封 " opened
    {" R", "\x95\xd4\x90\x4d\x8d\xcf"},  // "返信済" replied
    {"RO", "\x20\x8a\xf9\x93\xc7\x20"},  // " 既読 " read
    {"", "\x20\x96\xa2\x93\xc7\x20"},    // " 未読 " unread
}};

// Bytes below the blank and DEL, written raw, could drive the terminal or break the
// one-line-per-message layout that scripts read; each is shown as "?", keeping the widths.
constexpr char Shown(char byte) {
  auto c = static_cast<unsigned char>(byte);
  return c < 0x20 || c == 0x7f ? '?' : byte;
}

// A whole line is shown at once (LineBytes::ShowControlBytes), labels and all, so no label
// may hold a byte that showing would change.
static_assert(std::ranges::all_of(kLabels, [](const StatusLabel& row) {
  return std::ranges::all_of(row.label, [](char byte) { return Shown(byte) == byte; });
}));

void WriteWithoutControlBytes(std::string_view text) {
  std::array<char, 255> shown;
  std::size_t count = text.size() < shown.size() ? text.size() : shown.size();
  for (std::size_t i = 0; i < count; ++i) shown[i] = Shown(text[i]);
  platform::WriteOut(std::string_view(shown.data(), count));
}

void FitSenderColumn(MessageInfo& message) {
  if (message.Sender.Length() >= kSenderColumn) {
    message.Sender = message.Sender.View().substr(0, kSenderColumn);
  } else {
    while (message.Sender.Length() < kSenderColumn) message.Sender.Append(' ');
  }
}

// What stands before the date: the list number and its blank, or the status label and its
// check.
struct Lead {
  std::string_view bytes;
  std::string_view blank;
  std::string_view site;
};

// The plain reading, statement by statement: each piece is written and each check made in
// turn, so a write that fails reports the check before the piece that would not fit.
void WritePieces(const Lead& lead, const MessageInfo& message) {
  // An absent part is not written: its view points nowhere, which memcpy refuses even for
  // no bytes.
  if (!lead.bytes.empty()) platform::WriteOut(lead.bytes);
  if (!lead.blank.empty()) platform::WriteOut(lead.blank);
  if (!lead.site.empty()) platform::CheckOut(lead.site);
  // The date pieces come from the envelope line, which a body line can imitate.
  WriteWithoutControlBytes(message.Year);
  platform::WriteOut("/");
  WriteWithoutControlBytes(message.MonthNumber);
  platform::WriteOut("/");
  WriteWithoutControlBytes(message.Day);
  platform::WriteOut("(");
  WriteWithoutControlBytes(message.Weekday);
  platform::WriteOut(") ");
  WriteWithoutControlBytes(message.Time);
  platform::WriteOut(" ");
  platform::CheckOut("WriteMessageLine date");

  WriteWithoutControlBytes(message.Sender);
  platform::WriteOut(" ");
  platform::CheckOut("WriteMessageLine sender");

  WriteWithoutControlBytes(message.Subject);
  platform::WriteOut("\r\n");
  platform::CheckOut("WriteMessageLine subject");
}

// The longest line: a label (6 bytes) or a list number of 3 digits and its blank, every date
// piece as long as its field holds, the sender column, the subject, the blanks and the line end.
constexpr std::size_t kLongestLine =
    6 + decltype(MessageInfo::Year)::kCapacity + 1 + decltype(MessageInfo::MonthNumber)::kCapacity +
    1 + decltype(MessageInfo::Day)::kCapacity + 1 + decltype(MessageInfo::Weekday)::kCapacity + 2 +
    decltype(MessageInfo::Time)::kCapacity + 1 + kSenderColumn + 1 +
    decltype(MessageInfo::Subject)::kCapacity + 2;

class LineBytes {
 public:
  void Add(std::string_view text) {
    std::copy(text.begin(), text.end(), bytes_.data() + used_);
    used_ += text.size();
  }
  // Every byte added so far as it is shown: the labels, digits and separators have no
  // control byte, so only the mail's own bytes change.
  void ShowControlBytes() {
    std::transform(bytes_.data(), bytes_.data() + used_, bytes_.data(), Shown);
  }
  std::string_view View() const { return std::string_view(bytes_.data(), used_); }

 private:
  std::array<char, kLongestLine> bytes_;
  std::size_t used_ = 0;
};

// The same line built whole and written at once where the output buffer has room for all of
// it: then no piece would have gone out before the checks, which, made after the one write,
// leave the buffer as the pieces do. Writing the pieces one by one costs a call for each
// piece. ListLines.ALineCutByTheBufferEndKeepsItsBytes holds both ways to the same bytes.
void WriteLine(const Lead& lead, MessageInfo& message) {
  FitSenderColumn(message);
  LineBytes line;
  line.Add(lead.bytes);
  line.Add(lead.blank);
  line.Add(message.Year);
  line.Add("/");
  line.Add(message.MonthNumber);
  line.Add("/");
  line.Add(message.Day);
  line.Add("(");
  line.Add(message.Weekday);
  line.Add(") ");
  line.Add(message.Time);
  line.Add(" ");
  line.Add(message.Sender);
  line.Add(" ");
  line.Add(message.Subject);
  line.ShowControlBytes();
  line.Add("\r\n");
  if (line.View().size() > platform::OutRoom()) {
    WritePieces(lead, message);
    return;
  }
  platform::WriteOut(line.View());
  if (!lead.site.empty()) platform::CheckOut(lead.site);
  platform::CheckOut("WriteMessageLine date");
  platform::CheckOut("WriteMessageLine sender");
  platform::CheckOut("WriteMessageLine subject");
}

}  // namespace

void WriteMessageLine(MessageInfo& message) { WriteLine({}, message); }

void WriteListUnreadLine(RunState& run, MessageInfo& message) {
  ++run.ListCounter;
  Text number = ZeroPad(run.ListCounter, 3);
  WriteLine({number, " ", {}}, message);
}

void WriteListAllLine(MessageInfo& message) {
  for (const StatusLabel& row : kLabels) {
    if (message.Status == row.status) {
      WriteLine({row.label, {}, "WriteListAllLine"}, message);
      return;
    }
  }
  WriteLine({}, message);
}

}  // namespace yubin
