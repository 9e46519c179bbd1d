#include "run/yubin_main.h"

#include <new>
#include <type_traits>

#include "platform/exit_status.h"
#include "platform/process.h"
#include "records/file_stops.h"
#include "records/records.h"
#include "run/load_settings.h"
#include "run/scan.h"

namespace yubin {
namespace {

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
