// Run control, the top of yubin:
//   command_line.h      the argument loop and HandleOption
//   mailbox_location.h  banner text, user name, mailbox path, the -d mailbox-name line
//   load_settings.h     LoadSettings: starting values, command line, mailbox location
//   scan.h              the run sequence, the scan loop, ReportMessage
#pragma once

#include "run/command_line.h"
#include "run/load_settings.h"
#include "run/mailbox_location.h"
#include "run/scan.h"
