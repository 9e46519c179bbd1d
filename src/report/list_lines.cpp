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

// The longest line: a label (6 bytes) or a list number of 3 digits and its blank, every date
// piece as long as its field holds, the sender column, the subject, the blanks and the line end.
constexpr std::size_t kLongestLine =
    6 + decltype(MessageInfo::Year)::kCapacity + 1 + decltype(MessageInfo::MonthNumber)::kCapacity +
    1 + decltype(MessageInfo::Day)::kCapacity + 1 + decltype(MessageInfo::Weekday)::kCapacity + 2 +
    decltype(MessageInfo::Time)::kCapacity + 1 + kSenderColumn + 1 +
    decltype(MessageInfo::Subject)::kCapacity + 2;

// A line's bytes, and where each of its output checks stands among them.
class LineBytes {
 public:
  struct CheckMark {
    std::size_t at;  // the check covers the bytes before this offset
    std::string_view site;
  };

  void Add(std::string_view text) {
    MoveBytes(bytes_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Check(std::string_view site) { checks_[checkCount_++] = {used_, site}; }
  // Every byte added so far as it is shown: the labels, digits and separators have no
  // control byte, so only the mail's own bytes change.
  void ShowControlBytes() {
    std::transform(bytes_.data(), bytes_.data() + used_, bytes_.data(), Shown);
  }
  // Where the output buffer has room for the whole line, it goes out in one write and one
  // check: the checks before the last would change nothing, since no flush can come between
  // them. Where the buffer would fill inside the line, each piece up to a check is written and
  // then checked, so that the write that fails names the check before the piece that did not
  // fit, as the line written piece by piece would. The one write is the faster form, held equal
  // to the pieces by ListLines.ALineCutByTheBufferEndKeepsItsBytes.
  void WriteChecked() const {
    if (used_ <= platform::OutRoom()) {
      platform::WriteOut(std::string_view(bytes_.data(), used_));
      platform::CheckOut(checks_[checkCount_ - 1].site);
      return;
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i < checkCount_; ++i) {
      platform::WriteOut(std::string_view(bytes_.data() + from, checks_[i].at - from));
      platform::CheckOut(checks_[i].site);
      from = checks_[i].at;
    }
  }

 private:
  std::array<char, kLongestLine> bytes_;
  std::size_t used_ = 0;
  std::array<CheckMark, 4> checks_;  // the lead's, the date's, the sender's, the subject's
  std::size_t checkCount_ = 0;
};

void WriteLine(const Lead& lead, MessageInfo& message) {
  FitSenderColumn(message);
  LineBytes line;
  line.Add(lead.bytes);
  line.Add(lead.blank);
  if (!lead.site.empty()) line.Check(lead.site);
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
  line.Check("WriteMessageLine date");
  line.Add(message.Sender);
  line.Add(" ");
  line.Check("WriteMessageLine sender");
  line.Add(message.Subject);
  // The date pieces too: they come from the envelope line, which a body line can imitate.
  line.ShowControlBytes();
  line.Add("\r\n");
  line.Check("WriteMessageLine subject");
  line.WriteChecked();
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
