/*
 * Walks the line once with a single index, building each word at the back of the list. Backslashes
 * are counted before they are copied, since only the character after them decides their meaning.
 */
#include "platform/windows/command_line_split.h"

#include <string>

namespace yubin::platform {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> words;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    // Added before any character is read, so a bare "" still gives an empty word.
    std::wstring& word = words.emplace_back();
    bool quoted = false;
    for (;;) {
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == L'\\') {
        ++backslashes;
        ++i;
      }
      bool copy = true;
      if (i < line.size() && line[i] == L'"') {
        if (backslashes % 2 == 0) {
          if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
            ++i;  // two quotes inside a quoted part: one is copied, and the part goes on
          } else {
            copy = false;
            quoted = !quoted;
          }
        }
        // Three backslashes before a quote leave one, and `copy` stays true, so the quote follows
        // it.
        backslashes /= 2;
      }
      word.append(backslashes, L'\\');
      if (i == line.size() || (!quoted && IsBlank(line[i]))) break;
      if (copy) word += line[i];
      ++i;
    }
  }
  return words;
}

}  // namespace yubin::platform
