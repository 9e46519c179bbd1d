// The command line split into words as the C runtime (msvcrt) splits it for main's argv:
//   - the program name ends at the first blank or tab, or, when it begins with a quote, at
//     the next quote; backslashes mean nothing in it;
//   - words are separated by blanks and tabs outside quotes;
//   - 2n backslashes before a quote give n backslashes, and the quote opens or closes a
//     quoted part; 2n+1 backslashes before a quote give n backslashes and the quote itself;
//     backslashes before anything else stay as they are;
//   - inside a quoted part, two quotes give one quote and end the quoted part.
// Splitting the UTF-16 line, before any conversion, keeps a trail byte that equals "\" or
// a quote from counting as one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yubin::platform {

// The words of `line`, the program name first.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

}  // namespace yubin::platform
