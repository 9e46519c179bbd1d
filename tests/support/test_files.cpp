/*
 * Reads the test data from the source tree and probes the machine's root folder for a file that
 * would change a run's outcome. Missing data files throw, while folders that cannot be opened
 * merely count as holding nothing.
 */
#include "support/test_files.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace yubin::test {
namespace {

bool HasEntryIgnoringCase(const std::filesystem::path& dir, const std::string& lowerName) {
  std::error_code ignored;
  // With the error code given, a path that cannot be opened, or is no folder, yields no entries
  // and the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == lowerName) return true;
  }
  return false;
}

}  // namespace

bool MachineHasNetworkDef() {
  if (HasEntryIgnoringCase("/", "network.def")) return true;
  std::error_code ignored;
  // The root is listed, not just "/etc" looked up, because a case-sensitive file system may hold
  // ETC and etc side by side; each is tried.
  for (const auto& entry : std::filesystem::directory_iterator("/", ignored)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "etc" && HasEntryIgnoringCase(entry.path(), "network.def")) return true;
  }
  return false;
}

std::vector<std::vector<std::string>> ReferenceRows(const std::string& name) {
  std::ifstream file(std::string(YUBIN_SOURCE_DIR) + "/tests/data/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("missing reference table " + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line.find('\t') == std::string::npos) continue;
    // Starting with one empty field makes n TABs give n + 1 fields: "a", TAB, TAB, "b" becomes
    // "a", "", "b".
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == '\t') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

std::string HexBytes(const std::string& hex) {
  std::string bytes;
  // Takes whole pairs only, so a last odd digit is dropped: "814" gives the single byte 0x81.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(YUBIN_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture " + name);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace yubin::test
