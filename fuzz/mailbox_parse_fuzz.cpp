// The envelope line and header block parsing on arbitrary mailbox bytes, read through the
// DOS text reader as the scan reads them, with both list lines written for every message
// found. Checks the envelope test against its definition, the sender against a small model
// of its rule, the sizes of the date pieces, the 37-byte subject, and the exact layout of
// both list lines: the 15-byte sender column, control bytes shown as "?", CR LF at the end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "mailbox/mailbox.h"
#include "platform/text_file.h"
#include "report/list_lines.h"
#include "run/records.h"
#include "text/text_ops.h"

namespace yubin::fuzz {
namespace {

std::string Shown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

// "From ", the sender field up to the first blank, lower-cased and cut before its first
// dot; empty without a blank or without a dot.
std::string ModelSender(std::string_view line) {
  std::string_view rest = line.substr(5);
  std::size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) return {};
  std::string sender(LowerAscii(rest.substr(0, blank)).View());
  std::size_t dot = sender.find('.');
  return dot == std::string::npos ? std::string() : sender.substr(0, dot);
}

std::string FittedSender(std::string sender) {
  sender.resize(15, ' ');
  return sender;
}

std::string ExpectedMessageLine(const MessageInfo& m) {
  return Shown(m.Year) + "/" + Shown(m.MonthNumber) + "/" + Shown(m.Day) + "(" + Shown(m.Weekday) +
         ") " + Shown(m.Time) + " " + Shown(FittedSender(std::string(m.Sender))) + " " +
         Shown(m.Subject) + "\r\n";
}

std::string_view Label(std::string_view status) {
  if (status == " O" || status == "O") return "\x20\x8a\x4a\x95\x95\x20";  // " 開封 "
  if (status == " R") return "\x95\xd4\x90\x4d\x8d\xcf";                   // "返信済"
  if (status == "RO") return "\x20\x8a\xf9\x93\xc7\x20";                   // " 既読 "
  if (status.empty()) return "\x20\x96\xa2\x93\xc7\x20";                   // " 未読 "
  return {};
}

void CheckEnvelope(std::string_view line, const MessageInfo& m) {
  FUZZ_CHECK(StartsWith(line, "From "));
  FUZZ_CHECK(line.find('.') != std::string_view::npos);
  FUZZ_CHECK(line.find('@') != std::string_view::npos);
  FUZZ_CHECK(line.find(':') != std::string_view::npos);
  FUZZ_CHECK(m.Sender == ModelSender(line));
  FUZZ_CHECK(m.Weekday.Length() <= 3);
  FUZZ_CHECK(m.MonthName.Length() <= 3);
  FUZZ_CHECK(m.MonthNumber.Length() <= 3);
  FUZZ_CHECK(m.Day.Length() <= 2);
  FUZZ_CHECK(m.Time.Length() <= 5);
  FUZZ_CHECK(m.Year.Length() <= 2);
}

void CheckListLines(RunState& run, MessageInfo& message) {
  MessageInfo before = message;
  std::uint16_t counter = static_cast<std::uint16_t>(run.ListCounter + 1);

  StartCapture();
  WriteListUnreadLine(run, message);
  platform::FlushOut();
  FUZZ_CHECK(run.ListCounter == counter);
  FUZZ_CHECK(message.Sender.Length() == 15);
  std::string expected =
      std::string(ZeroPad(counter, 3).View()) + " " + ExpectedMessageLine(before);
  FUZZ_CHECK(CapturedOutput() == expected);
  FUZZ_CHECK(AllLinesEndInCrLf(CapturedOutput()));

  message = before;
  StartCapture();
  WriteListAllLine(message);
  platform::FlushOut();
  expected = std::string(Label(before.Status)) + ExpectedMessageLine(before);
  FUZZ_CHECK(CapturedOutput() == expected);
  FUZZ_CHECK(AllLinesEndInCrLf(CapturedOutput()));
}

int Scan(std::string_view bytes) {
  platform::ServeStandardInput(&bytes);
  RunState run;
  run.ProgName = "yubin";
  MessageInfo message;
  FUZZ_CHECK(platform::OpenText(run.MailboxFile, "") == 0);
  std::string envelope;
  try {
    for (;;) {
      bool atEnd = false;
      FUZZ_CHECK(platform::TextAtEnd(run.MailboxFile, atEnd) == 0);
      if (atEnd) break;
      FUZZ_CHECK(platform::ReadTextLine(run.MailboxFile, run.Line) == 0);
      FUZZ_CHECK(run.Line.size() <= 255);
      FUZZ_CHECK(run.Line.find('\r') == std::string_view::npos);
      if (!IsEnvelopeLine(run.Line)) continue;
      envelope.assign(run.Line);
      message.HasPrivateStatus = false;
      message.Subject.Clear();
      message.Status.Clear();
      ParseEnvelope(run.Line, message);
      CheckEnvelope(envelope, message);
      StartCapture();
      ReadHeaderBlock(run, message);
      platform::FlushOut();
      FUZZ_CHECK(CapturedOutput().empty());
      FUZZ_CHECK(message.Subject.Length() <= 37);
      if (!message.Sender.Empty()) CheckListLines(run, message);
      message.Sender.Clear();
    }
  } catch (const platform::RunEnd& end) {
    platform::FlushOut();
    platform::ServeStandardInput(nullptr);
    FUZZ_CHECK(end.status == 1);
    FUZZ_CHECK(CapturedOutput() == "MIME Decode ERROR\r\n");
    return end.status;
  }
  FUZZ_CHECK(platform::CloseText(run.MailboxFile) == 0);
  platform::ServeStandardInput(nullptr);
  return 0;
}

}  // namespace
}  // namespace yubin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  yubin::fuzz::Scan(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
