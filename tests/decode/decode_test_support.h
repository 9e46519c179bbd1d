// Helpers for the decoding tests: bytes from hexadecimal digits and the rows of the reference
// tab-separated test data.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace yubin::test {

inline std::string HexBytes(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

// The two tab-separated fields of every line that is not a "#" comment.
inline std::vector<std::pair<std::string, std::string>> TsvRows(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<std::pair<std::string, std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::size_t end = line.find('\t', tab + 1);
    rows.emplace_back(
        line.substr(0, tab),
        line.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1));
  }
  return rows;
}

}  // namespace yubin::test
