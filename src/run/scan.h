// One pass over the mailbox: the new-mail decision and the banner at the first unread
// message, and the list lines. Without -b and -d the pass stops at the first unread message
// that brings new mail.
#pragma once

#include "records/records.h"

namespace yubin {

// Empties the fields a report shows, before the first message and after each report.
void EmptyReportedFields(MessageInfo& message);
void ReportMessage(const Settings& settings, RunState& run, MessageInfo& message);
void ScanMailbox(const Settings& settings, RunState& run, MessageInfo& message);
}  // namespace yubin
