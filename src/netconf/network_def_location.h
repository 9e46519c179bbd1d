// Finding NETWORK.DEF: in the directory that ETC names, or "\ETC\NETWORK.DEF" on the current
// drive when ETC is unset, and then "\NETWORK.DEF". A file counts only when it can be opened
// for reading and writing, so a read-only one is passed over like a missing one. When no
// place holds one, the run ends with a 13-line help text and status 5.
#pragma once

#include <string_view>

#include "text/bounded_string.h"

namespace yubin {

// The variable's value as a directory prefix: every "/" made "\", and a "\" appended unless
// it ends in one or already fills 255 bytes. Empty when the variable is unset or empty.
Text EnvDirectory(std::string_view name);

// True when the file opens for reading and writing; it is closed at once and never changed.
bool FileExists(std::string_view name);

// The path of the NETWORK.DEF to read; does not return when there is none.
Text LocateNetworkDef();

// Writes the help text that tells where NETWORK.DEF is looked for, and ends the run with 5.
[[noreturn]] void NetworkDefHelpStop();

}  // namespace yubin
