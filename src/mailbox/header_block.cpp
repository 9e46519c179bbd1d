#include "mailbox/header_block.h"

#include "mailbox/subject_line.h"
#include "platform/exit_status.h"
#include "platform/process.h"
#include "platform/std_output.h"
#include "text/text_ops.h"

namespace yubin {

void ReadHeaderBlock(RunState& run, MessageInfo& message) {
  for (;;) {
    if (platform::ReadTextLine(run.MailboxFile, run.Line) != 0) {
      platform::WriteOut(run.ProgName);
      platform::WriteOut(": ABNORMAL END\r\n");
      platform::CheckOut("ReadHeaderBlock");
      platform::EndRun(platform::kStatusFileStop);
    }
    std::string_view line = run.Line;
    if (StartsWith(line, "Subject: ")) {
      TakeSubject(Copy(line, 10, 255), message);
    } else if (StartsWith(line, "Status: ")) {
      message.Status = Copy(line, 9, 255);
    } else if (StartsWith(line, "Kalvento-Brisol-Status: ")) {
      message.HasPrivateStatus = true;
    }
    bool atEnd = false;
    platform::StopOnError(platform::TextAtEnd(run.MailboxFile, atEnd), "ReadHeaderBlock");
    // Only the length of the line is looked at after the end test, which may refill the
    // block under the view.
    if (atEnd || line.empty()) return;
  }
}

}  // namespace yubin
