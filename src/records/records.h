// The run's three records. Member initialisers are the starting values; every operation
// is handed the records it reads or writes.
//   Settings     the options and the values derived from them
//   RunState     the program name, the new-mail decision, the list counter, the mailbox
//   MessageInfo  the message whose envelope line was read last
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text_file.h"
#include "text/bounded_string.h"

namespace yubin {

// The records and their fields keep the names they are published under.
// NOLINTBEGIN(readability-identifier-naming)
struct Settings {
  // ArgIndex, MailboxArgIndex and UserArgIndex are argument positions, counted from 1 as
  // platform::Argument counts them.
  std::uint16_t ArgIndex = 0;
  bool ListUnread = false;           // -b
  bool ListAll = false;              // -d
  bool MailboxGiven = false;         // -f
  bool UserGiven = false;            // -u
  bool ShowBanner = true;            // off with -m
  bool HonourPrivateStatus = false;  // -o
  bool SkipSystemSenders = false;    // -s
  std::uint16_t MailboxArgIndex = 0;
  std::uint16_t UserArgIndex = 0;
  BoundedString<79> MailboxPath;
  BoundedString<8> UserName;
  BoundedString<255> BannerText;
};

struct RunState {
  BoundedString<8> ProgName;
  bool NewMailFound = false;
  bool FirstUnreadPending = true;
  std::uint16_t ListCounter = 0;
  platform::TextFile MailboxFile;
  // The current mailbox line: at most 255 bytes, a view into the reader's block that holds
  // until the next read or end-of-file test of MailboxFile.
  std::string_view Line;
};

struct MessageInfo {
  BoundedString<255> Sender;
  BoundedString<255> Status;
  BoundedString<37> Subject;
  BoundedString<2> Day;
  BoundedString<2> Year;
  BoundedString<255> MonthName;
  BoundedString<255> MonthNumber;
  BoundedString<3> Weekday;
  BoundedString<8> Time;
  bool HasPrivateStatus = false;
};
// NOLINTEND(readability-identifier-naming)

}  // namespace yubin
