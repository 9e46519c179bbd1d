// The command line split into words as the C runtime splits it for main's argv:
//   - words are separated by blanks and tabs outside quotes; the program name, the first
//     word, follows the same rules as the others (as the runtime under wine does it);
//   - 2n backslashes before a quote give n backslashes, and the quote opens or closes a
//     quoted part; 2n+1 backslashes before a quote give n backslashes and the quote itself;
//     backslashes before anything else stay as they are;
//   - inside a quoted part, two quotes give one quote, and the part goes on.
// Splitting the UTF-16 line, before any conversion, keeps a trail byte that equals "\" or
// a quote from counting as one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yubin::platform {

// The words of `line`, the program name first; none for an empty or blank line.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

}  // namespace yubin::platform
