// The parts of the test support that need no process calls: files in a test's folder and
// the fixtures.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/run_binary.h"

namespace yubin::test {

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  std::filesystem::path full = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream file(full, std::ios::binary);
  file << bytes;
  return full.string();
}

std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(YUBIN_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture " + name);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace yubin::test
