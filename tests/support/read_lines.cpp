/*
 * Alternates the end test with a line read until the end or a failure, and closes the file either
 * way.
 */
#include "support/read_lines.h"

#include <string_view>

namespace yubin::test {

ReadLinesResult ReadLines(platform::TextFile& file) {
  ReadLinesResult result;
  for (;;) {
    bool atEnd = false;
    result.error = platform::TextAtEnd(file, atEnd);
    if (result.error != 0 || atEnd) break;
    std::string_view line;
    result.error = platform::ReadTextLine(file, line);
    if (result.error != 0) break;
    // Copies the view into a string of its own before the next read.
    result.lines.emplace_back(line);
  }
  int closed = platform::CloseText(file);
  if (result.error == 0) result.error = closed;
  return result;
}

}  // namespace yubin::test
