// Reading NETWORK.DEF: lines of a keyword, a name and a value, separated by runs of blanks
// and TABs; "#" in the first byte makes a comment. The first line whose keyword equals the
// one asked for and whose name field contains the name (by ContainsText, with its restart
// rule) gives the value, with "/" made "\" and one trailing "\" dropped. The spool
// directory is that value for "directory" and "SpoolDir", or "\spool".
#pragma once

#include <string_view>

#include "text/bounded_string.h"

namespace yubin {

// The three fields keep the names they are published under.
// NOLINTBEGIN(readability-identifier-naming)
struct NetworkDefFields {
  Text Keyword;
  Text Name;
  Text Value;
};
// NOLINTEND(readability-identifier-naming)

// Splits a line whose blanks are already TABs. The keyword and name fields end only at a
// TAB, so when none follows one of them the line's last byte is left out of it and becomes
// the value field.
NetworkDefFields SplitNetworkDefLine(std::string_view line);

// Locates and reads NETWORK.DEF afresh on every call; empty when no line matches. May end
// the run (no NETWORK.DEF, an open failure, a failed read or close).
Text LookupNetworkDef(std::string_view keyword, std::string_view name);

// Never empty: "\spool" when NETWORK.DEF gives no spool directory.
Text SpoolDirectory();

}  // namespace yubin
