#include "run/scan.h"

#include <new>
#include <type_traits>

#include "mailbox/envelope.h"
#include "mailbox/header_block.h"
#include "platform/exit_status.h"
#include "platform/process.h"
#include "platform/std_output.h"
#include "records/file_stops.h"
#include "report/list_lines.h"
#include "run/load_settings.h"

namespace yubin {
namespace {

void EmptyReportedFields(MessageInfo& message) {
  message.Sender.Clear();
  message.Subject.Clear();
  message.Status.Clear();
}

void WriteBannerLine(std::string_view text) {
  platform::WriteOut(text);
  platform::WriteOut("\r\n");
  platform::CheckOut("ReportMessage banner");
}

struct Records {
  Settings settings;
  RunState run;
  MessageInfo message;
};
static_assert(std::is_trivially_destructible_v<Records>);

// The records, the mailbox's read block among them, are storage of the process, so a run
// never waits on the heap. Each run starts them from their starting values; the block
// keeps what an earlier run read, which is never looked at before it is read again.
Records& FreshRecords() {
  static Records records;
  // An earlier in-process run that a stop ended mid-scan left its mailbox open.
  if (records.run.MailboxFile.handle != platform::kNoFile)
    platform::CloseText(records.run.MailboxFile);
  return *::new (&records) Records;
}

}  // namespace

void ReportMessage(const Settings& settings, RunState& run, MessageInfo& message) {
  if (message.Status.Empty()) {
    if (run.FirstUnreadPending) {
      run.FirstUnreadPending = false;
      if (!(settings.HonourPrivateStatus && message.HasPrivateStatus)) run.NewMailFound = true;
      if (settings.ShowBanner) {
        WriteBannerLine("");
        WriteBannerLine(settings.BannerText);
        WriteBannerLine("");
      }
    }
    if (settings.ListUnread) WriteListUnreadLine(run, message);
  }
  if (settings.ListAll) WriteListAllLine(message);
  EmptyReportedFields(message);
}

void ScanMailbox(const Settings& settings, RunState& run, MessageInfo& message) {
  for (;;) {
    // While no message waits for its report, a line does something only when it is an
    // envelope line, so the reader passes over every line that cannot begin with "From ".
    if (message.Sender.Empty()) {
      platform::StopOnError(platform::SkipToLineBeginningWith(run.MailboxFile, 'F'),
                            "ScanMailbox read");
    }
    bool atEnd = false;
    platform::StopOnError(platform::TextAtEnd(run.MailboxFile, atEnd), "ScanMailbox end test");
    if (atEnd) return;
    platform::StopOnError(platform::ReadTextLine(run.MailboxFile, run.Line), "ScanMailbox read");
    if (IsEnvelopeLine(run.Line)) {
      message.HasPrivateStatus = false;
      message.Subject.Clear();
      message.Status.Clear();
      ParseEnvelope(run.Line, message);
      ReadHeaderBlock(run, message);
    }
    if (!message.Sender.Empty()) {
      if (!(settings.SkipSystemSenders && IsSystemSender(message))) {
        ReportMessage(settings, run, message);
      }
      if (!settings.ListAll && !settings.ListUnread && run.NewMailFound) return;
    }
  }
}

void RunYubin() {
  Records& records = FreshRecords();
  Settings& settings = records.settings;
  RunState& run = records.run;
  MessageInfo& message = records.message;

  LoadSettings(settings, run);
  OpenTextOrDie(run.MailboxFile, settings.MailboxPath);
  EmptyReportedFields(message);
  run.ListCounter = 0;
  ScanMailbox(settings, run, message);
  CloseTextOrDie(run.MailboxFile, settings.MailboxPath);
  platform::EndRun(run.NewMailFound ? platform::kStatusNewMail : platform::kStatusNoNewMail);
}

int YubinMain(int argc, char** argv) { return platform::RunProcess(argc, argv, RunYubin); }

}  // namespace yubin
