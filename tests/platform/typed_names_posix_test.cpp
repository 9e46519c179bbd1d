#include <gtest/gtest.h>

#include <string>

#include "platform/posix/typed_names.h"

namespace yubin::platform {
namespace {

// What the user typed stands in for each piece the start converted, where the piece begins
// at a character of the name and whatever its separators; every other byte stays.
TEST(TypedNames, PutsWhatWasTypedInPlaceOfWhatItConvertedTo) {
  const std::string me = "\x83\x81";  // メ
  const std::string meUtf8 = "\xe3\x83\xa1";
  const std::string wave = "\x81\x60";     // 〜
  const std::string jis = "\xe3\x80\x9c";  // 〜 U+301C
  const std::string mew = me + wave;
  const std::string mewTyped = meUtf8 + jis;
  const std::string etc = "C:/" + me;
  const std::string etcTyped = "C:/" + meUtf8;
  KeepTypedStrings({{wave, jis}, {mew, mewTyped}, {etc, etcTyped}});
  struct {
    const char* what;
    std::string dosName;
    std::string typed;
  } cases[] = {
      {"after ASCII", "mail\\" + wave + ".txt", "mail\\" + jis + ".txt"},
      {"the longest piece", mew + ".txt", mewTyped + ".txt"},
      {"not inside a character", "\x83" + wave, "\x83" + wave},
      {"a folder from the environment", "C:\\" + me + "\\NETWORK.DEF", etcTyped + "\\NETWORK.DEF"},
      {"nothing kept here", me + "x", me + "x"},
  };
  for (const auto& c : cases) {
    char out[64];
    std::size_t size = AsTyped(c.dosName, out, sizeof out);
    ASSERT_LE(size, sizeof out) << c.what;
    EXPECT_EQ(std::string(out, size), c.typed) << c.what;
  }
  char small[4];
  EXPECT_EQ(AsTyped(wave + wave, small, sizeof small), sizeof small + 1);
  KeepTypedStrings({});
}

}  // namespace
}  // namespace yubin::platform
