#include "run/mailbox_location.h"

#include "netconf/env_lookup.h"
#include "netconf/network_def_lookup.h"
#include "platform/std_output.h"

namespace yubin {

void LocateMailbox(Settings& settings, const RunState& run) {
  settings.BannerText = GetEnvValue("MAILMSG");
  if (settings.BannerText.Empty()) settings.BannerText = "[ YOU HAVE NEW MAIL ]";

  if (settings.UserName.Empty()) settings.UserName = GetEnvValue("USER");
  if (settings.UserName.Empty()) settings.UserName = "POSTMAST";

  // With -f the file is named outright and NETWORK.DEF is never looked for.
  if (!settings.MailboxGiven) {
    settings.MailboxPath = SpoolDirectory();
    settings.MailboxPath.Append("\\mail\\");
    settings.MailboxPath.Append(settings.UserName);
    settings.MailboxPath.Append(".txt");
  }

  // Written without an output check: a failure to show the name does not stop the check.
  if (settings.ListAll && settings.ShowBanner) {
    platform::WriteOut(run.ProgName);
    platform::WriteOut(": DataSet_Name: ");
    platform::WriteOut(settings.MailboxPath);
    platform::WriteOut(".\r\n");
  }
}

}  // namespace yubin
