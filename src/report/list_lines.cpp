#include "report/list_lines.h"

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
void WriteWithoutControlBytes(std::string_view text) {
  std::array<char, 255> shown;
  std::size_t count = text.size() < shown.size() ? text.size() : shown.size();
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    shown[i] = c < 0x20 || c == 0x7f ? '?' : text[i];
  }
  platform::WriteOut(std::string_view(shown.data(), count));
}

void FitSenderColumn(MessageInfo& message) {
  if (message.Sender.Length() >= kSenderColumn) {
    message.Sender = message.Sender.View().substr(0, kSenderColumn);
  } else {
    while (message.Sender.Length() < kSenderColumn) message.Sender.Append(' ');
  }
}

}  // namespace

void WriteMessageLine(MessageInfo& message) {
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

  FitSenderColumn(message);
  WriteWithoutControlBytes(message.Sender);
  platform::WriteOut(" ");
  platform::CheckOut("WriteMessageLine sender");

  WriteWithoutControlBytes(message.Subject);
  platform::WriteOut("\r\n");
  platform::CheckOut("WriteMessageLine subject");
}

void WriteListUnreadLine(RunState& run, MessageInfo& message) {
  ++run.ListCounter;
  platform::WriteOut(ZeroPad(run.ListCounter, 3));
  platform::WriteOut(" ");
  WriteMessageLine(message);
}

void WriteListAllLine(MessageInfo& message) {
  for (const StatusLabel& row : kLabels) {
    if (message.Status == row.status) {
      platform::WriteOut(row.label);
      platform::CheckOut("WriteListAllLine");
      break;
    }
  }
  WriteMessageLine(message);
}

}  // namespace yubin
