// The developer guide against the tree it maps, so that a folder or a helper of the test kit
// added without a word in the guide fails here: every folder outside src/ down to the second
// level is named in it, every folder of tests/ has a row in its table of test folders, and
// every header of the kit a row in the kit's table; and the platform's test files carry the
// names of their headers.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string Guide() {
  std::ifstream in(fs::path(YUBIN_SOURCE_DIR) / "docs" / "hacking.md", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folders of the tree under `relative`, sorted: hidden folders and build folders (those
// that hold a CMakeCache.txt) are none of its own.
std::vector<std::string> Folders(const std::string& relative) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(YUBIN_SOURCE_DIR) / relative)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name.starts_with('.')) continue;
    if (fs::exists(entry.path() / "CMakeCache.txt")) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Guide, NamesEveryFolderOutsideSrc) {
  std::string guide = Guide();
  ASSERT_FALSE(guide.empty());
  std::vector<std::string> tops = Folders("");
  ASSERT_TRUE(std::ranges::find(tops, "tests") != tops.end()) << "not the source tree";
  for (const std::string& top : tops) {
    // src/ is the floor table's, which include_floors checks; tests/ the table of its folders.
    if (top == "src") continue;
    EXPECT_TRUE(Holds(guide, "`" + top + "/`")) << top << "/";
    if (top == "tests") continue;
    for (const std::string& sub : Folders(top)) {
      EXPECT_TRUE(Holds(guide, "`" + top + "/" + sub + "/`")) << top << "/" << sub << "/";
    }
  }
}

TEST(Guide, HasARowForEveryTestFolder) {
  std::string guide = Guide();
  for (const std::string& folder : Folders("tests")) {
    EXPECT_TRUE(Holds(guide, "\n| `tests/" + folder + "/` |")) << "tests/" << folder << "/";
  }
}

TEST(Guide, HasARowForEveryHeaderOfTheTestKit) {
  std::string guide = Guide();
  std::size_t headers = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(YUBIN_SOURCE_DIR) / "tests" / "support")) {
    if (entry.path().extension() != ".h") continue;
    ++headers;
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(Holds(guide, "| `" + name + "` |")) << name;
  }
  EXPECT_GT(headers, 0u);
}

// The guide's row for tests/platform/: a test file's name begins with the name of the
// header it tests, shared or a host's.
TEST(Guide, NamesEachPlatformTestAfterTheHeaderItTests) {
  std::vector<std::string> headers;
  for (const char* folder : {"src/platform", "src/platform/posix", "src/platform/windows"}) {
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(YUBIN_SOURCE_DIR) / folder)) {
      if (entry.path().extension() == ".h") headers.push_back(entry.path().stem().string());
    }
  }
  std::size_t tests = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(YUBIN_SOURCE_DIR) / "tests" / "platform")) {
    std::string name = entry.path().filename().string();
    if (!name.ends_with("_test.cpp")) continue;
    ++tests;
    std::string stem = name.substr(0, name.size() - std::string("_test.cpp").size());
    EXPECT_TRUE(std::ranges::any_of(headers, [&](const std::string& header) {
      return stem == header || stem.starts_with(header + "_");
    })) << name;
  }
  EXPECT_GT(tests, 0u);
}

}  // namespace
