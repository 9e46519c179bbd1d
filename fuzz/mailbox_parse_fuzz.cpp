// The envelope line and header block parsing on arbitrary mailbox bytes, read through the
// DOS text reader as the scan reads them, with both list lines written for every message
// found. Checks the envelope test against its definition, the sender against a small model
// of its rule, the sizes of the date pieces, the 37-byte subject, and the exact layout of
// both list lines: the 15-byte sender column, control bytes shown as "?", CR LF at the end.
// The bytes are also read in small pieces, as a pipe may give them: the lines must be those
// of a model of the DOS rules, and the whole scan must come out the same as from one piece.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "mailbox/envelope.h"
#include "mailbox/header_block.h"
#include "platform/text_file.h"
#include "records/records.h"
#include "report/list_lines.h"
#include "support/dos_line_model.h"
#include "support/in_process.h"
#include "support/piece_reader.h"
#include "text/text_ops.h"

namespace yubin::fuzz {
namespace {

void CheckReader(std::string_view bytes, std::size_t piece) {
  platform::TextFile file;
  FUZZ_CHECK(test::OpenInPieces(file, std::string(bytes), piece) == 0);
  test::Lines expected = test::ModelLines(bytes);
  std::size_t count = 0;
  for (;;) {
    bool atEnd = false;
    FUZZ_CHECK(platform::TextAtEnd(file, atEnd) == 0);
    if (atEnd) break;
    std::string_view line;
    FUZZ_CHECK(platform::ReadTextLine(file, line) == 0);
    FUZZ_CHECK(count < expected.size());
    FUZZ_CHECK(line == expected[count]);
    ++count;
  }
  FUZZ_CHECK(count == expected.size());
  std::string_view past;
  FUZZ_CHECK(platform::ReadTextLine(file, past) == 0);
  FUZZ_CHECK(past.empty());
  FUZZ_CHECK(platform::CloseText(file) == 0);
}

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

std::string CheckListLines(RunState& run, MessageInfo& message) {
  MessageInfo before = message;
  std::uint16_t counter = static_cast<std::uint16_t>(run.ListCounter + 1);

  test::InProcessResult unread = test::RunInProcess([&] { WriteListUnreadLine(run, message); });
  FUZZ_CHECK(!unread.ended);
  FUZZ_CHECK(run.ListCounter == counter);
  FUZZ_CHECK(message.Sender.Length() == 15);
  std::string expected =
      std::string(ZeroPad(counter, 3).View()) + " " + ExpectedMessageLine(before);
  FUZZ_CHECK(unread.out == expected);
  FUZZ_CHECK(AllLinesEndInCrLf(unread.out));

  message = before;
  test::InProcessResult all = test::RunInProcess([&] { WriteListAllLine(message); });
  FUZZ_CHECK(!all.ended);
  std::string lines = expected;
  expected = std::string(Label(before.Status)) + ExpectedMessageLine(before);
  FUZZ_CHECK(all.out == expected);
  FUZZ_CHECK(AllLinesEndInCrLf(all.out));
  return lines + expected;
}

// Everything the scan wrote, in order, and how it ended.
std::string Scan(std::string_view bytes, std::size_t piece) {
  RunState run;
  run.ProgName = "yubin";
  MessageInfo message;
  FUZZ_CHECK(test::OpenInPieces(run.MailboxFile, std::string(bytes), piece) == 0);
  std::string envelope;
  std::string transcript;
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
    test::InProcessResult block = test::RunInProcess([&] { ReadHeaderBlock(run, message); });
    if (block.ended) {
      FUZZ_CHECK(block.status == 1);
      FUZZ_CHECK(block.out == "MIME Decode ERROR\r\n");
      return transcript + "status 1";
    }
    FUZZ_CHECK(block.out.empty());
    FUZZ_CHECK(message.Subject.Length() <= 37);
    transcript += envelope;
    transcript += '\n';
    if (!message.Sender.Empty()) transcript += CheckListLines(run, message);
    message.Sender.Clear();
  }
  FUZZ_CHECK(platform::CloseText(run.MailboxFile) == 0);
  return transcript;
}

}  // namespace
}  // namespace yubin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yubin::fuzz;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The piece size follows from the input, so that a finding replays as it was found.
  std::size_t piece = 1 + size % 61;
  CheckReader(bytes, 0);
  CheckReader(bytes, piece);
  FUZZ_CHECK(Scan(bytes, 0) == Scan(bytes, piece));
  return 0;
}
