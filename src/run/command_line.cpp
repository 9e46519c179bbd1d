#include "run/command_line.h"

#include <cstdint>

#include "platform/exit_status.h"
#include "platform/process.h"
#include "platform/std_output.h"

namespace yubin {
namespace {

// The version of the interface, which batch files compare, stays whatever the release; the
// credit after it names the release (the project version in the top CMakeLists.txt).
constexpr std::string_view kVersion = "1.6.1";
constexpr std::string_view kCredit = " - yubin " YUBIN_VERSION ", the mail checker";

// These lines carry no output check: a failure to write them leaves the status 0.
[[noreturn]] void WriteLineAndEnd(const RunState& run, std::string_view before,
                                  std::string_view after) {
  platform::WriteOut(before);
  platform::WriteOut(run.ProgName);
  platform::WriteOut(after);
  platform::WriteOut("\r\n");
  platform::EndRun(platform::kStatusInfoShown);
}

bool IsOptionArgument(std::string_view argument) {
  return !argument.empty() && (argument[0] == '/' || argument[0] == '-');
}

}  // namespace

void HandleOption(std::string_view argument, Settings& settings, const RunState& run) {
  char letter = argument.size() >= 2 ? argument[1] : '\0';
  switch (letter) {
    case '?':
      WriteLineAndEnd(run,
                      "usage: ", " [-v]|[-b]|[-d]|[-m]|[-o]|[-s]|[-f file name]|[-u user name]");
    case 'v': {
      platform::WriteOut(run.ProgName);
      platform::WriteOut(": Ver ");
      platform::WriteOut(kVersion);
      platform::WriteOut(kCredit);
      platform::WriteOut("\r\n");
      platform::EndRun(platform::kStatusInfoShown);
    }
    case 'b':
      settings.ListUnread = true;
      return;
    case 'd':
      settings.ListAll = true;
      return;
    case 'f':
      settings.MailboxGiven = true;
      settings.MailboxArgIndex = settings.ArgIndex;
      return;
    case 'u':
      settings.UserGiven = true;
      settings.UserArgIndex = settings.ArgIndex;
      return;
    case 'm':
      settings.ShowBanner = false;
      return;
    case 'o':
      settings.HonourPrivateStatus = true;
      return;
    case 's':
      settings.SkipSystemSenders = true;
      return;
    default:
      WriteLineAndEnd(run, "usage: ", " [ -? ]");
  }
}

void WalkArguments(Settings& settings, const RunState& run) {
  int count = platform::ArgumentCount();
  for (int position = 1; position <= count; ++position) {
    // The index is 16-bit, as the positions of -f and -u that it is compared with.
    settings.ArgIndex = static_cast<std::uint16_t>(position);
    Text argument(platform::Argument(position));
    if (IsOptionArgument(argument)) {
      HandleOption(argument, settings, run);
    } else if (settings.MailboxGiven &&
               settings.ArgIndex == static_cast<std::uint16_t>(settings.MailboxArgIndex + 1)) {
      settings.MailboxPath = argument;
    }
    if (settings.UserGiven &&
        settings.ArgIndex == static_cast<std::uint16_t>(settings.UserArgIndex + 1)) {
      settings.UserName = argument;
    }
  }
}

}  // namespace yubin
