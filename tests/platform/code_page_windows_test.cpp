// Code page 932 whatever the system's own: text the system gives in UTF-16 becomes the bytes
// a Japanese system would give, and names go back the same way.
#include "platform/windows/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace yubin::platform {
namespace {

TEST(CodePage932, ConvertsBothWays) {
  struct {
    std::wstring text;
    std::string bytes;
  } cases[] = {
      {L"", ""},
      {L"C:\\spool\\mail\\TARO.txt", "C:\\spool\\mail\\TARO.txt"},
      {L"\u65e5\u672c\\\u8868~", "\x93\xfa\x96\x7b\\\x95\x5c~"},  // 日本\表~: 表 ends in 0x5C
      {L"\uff71\uff9f", "\xb1\xdf"},                              // ｱﾟ
      {L"\u2460\u2170", "\x87\x40\xfa\x40"},                      // ①ⅰ
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToCodePage932(c.text), c.bytes) << c.bytes;
    EXPECT_EQ(FromCodePage932(c.bytes), c.text) << c.bytes;
  }
}

TEST(CodePage932, GivesTheDefaultCharacterForWhatItCannotHoldAndNoLookAlike) {
  struct {
    std::wstring text;
    std::string bytes;
  } cases[] = {
      {L"caf\u00e9", "caf?"},  // é
      {L"\u00a5100", "?100"},  // ¥, which a best fit would make "\"
      {L"a\u20acb", "a?b"},    // €
  };
  for (const auto& c : cases) EXPECT_EQ(ToCodePage932(c.text), c.bytes) << c.bytes;
}

}  // namespace
}  // namespace yubin::platform
