// A model of the DOS text-file rules, written for the fuzz targets to compare the reader and
// its users with: CR ends a line and an LF right after it is skipped, Ctrl-Z or the physical
// end ends the file, a line keeps its first 255 bytes.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace yubin::fuzz {

inline std::vector<std::string> ModelLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t cr = bytes.find('\r', at);
    std::size_t end = cr == std::string_view::npos ? bytes.size() : cr;
    lines.emplace_back(bytes.substr(at, std::min<std::size_t>(end - at, 255)));
    at = end + 1;
    if (cr != std::string_view::npos && at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return lines;
}

}  // namespace yubin::fuzz
