#include "platform/windows/command_line_split.h"

#include <string>

namespace yubin::platform {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::size_t SplitProgramName(std::wstring_view line, std::wstring& name) {
  std::size_t i = 0;
  if (!line.empty() && line[0] == L'"') {
    for (i = 1; i < line.size() && line[i] != L'"'; ++i) name += line[i];
    return i < line.size() ? i + 1 : i;
  }
  for (; i < line.size() && !IsBlank(line[i]); ++i) name += line[i];
  return i;
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> words(1);
  std::size_t i = SplitProgramName(line, words[0]);
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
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
            ++i;  // the second quote of two is copied
          } else {
            copy = false;
          }
          quoted = !quoted;
        }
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
