/*
 * Reads the open mailbox line by line and reports a message once its header block is read. A
 * non-empty Sender marks a message waiting for its report. ReportMessage empties it afterwards,
 * which puts ScanMailbox back to skipping ahead to the next line that may be an envelope.
 */
#include "run/scan.h"

#include "mailbox/envelope.h"
#include "mailbox/header_block.h"
#include "platform/process.h"
#include "platform/std_output.h"
#include "report/list_lines.h"

namespace yubin {

void EmptyReportedFields(MessageInfo& message) {
  message.Sender.Clear();
  message.Subject.Clear();
  message.Status.Clear();
}

namespace {

void WriteBannerLine(std::string_view text) {
  platform::WriteOut(text);
  platform::WriteOut("\r\n");
  platform::CheckOut("ReportMessage banner");
}

}  // namespace

void ReportMessage(const Settings& settings, RunState& run, MessageInfo& message) {
  if (message.Status.Empty()) {
    if (run.FirstUnreadPending) {
      run.FirstUnreadPending = false;
      // The pending flag is already spent here, so a private status honoured on this message
      // leaves later unread ones no chance to set NewMailFound.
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
    // The skip can run to the end of the file, so this test follows it.
    bool atEnd = false;
    platform::StopOnError(platform::TextAtEnd(run.MailboxFile, atEnd), "ScanMailbox end test");
    if (atEnd) return;
    platform::StopOnError(platform::ReadTextLine(run.MailboxFile, run.Line), "ScanMailbox read");
    if (IsEnvelopeLine(run.Line)) {
      // A message skipped for its system sender never reached EmptyReportedFields, so its
      // leftovers are cleared here; HasPrivateStatus is not among the fields emptied there.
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

}  // namespace yubin
