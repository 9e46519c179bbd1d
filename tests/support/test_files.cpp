#include "support/test_files.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace yubin::test {
namespace {

bool HasEntryIgnoringCase(const std::filesystem::path& dir, const std::string& lowerName) {
  std::error_code ignored;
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
  for (const auto& entry : std::filesystem::directory_iterator("/", ignored)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "etc" && HasEntryIgnoringCase(entry.path(), "network.def")) return true;
  }
  return false;
}

std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(YUBIN_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture " + name);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace yubin::test
