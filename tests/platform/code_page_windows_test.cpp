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

// Seven cells have a JIS form and code page 932's form in Unicode: either gives the cell,
// which comes back in code page 932's form.
TEST(CodePage932, TakesBothUnicodeFormsOfTheSevenCells) {
  struct {
    std::wstring jis;
    std::wstring cp932;
    std::string cell;
  } cells[] = {
      {L"\u301c", L"\uff5e", "\x81\x60"},  // 〜 ～
      {L"\u2212", L"\uff0d", "\x81\x7c"},  // − －
      {L"\u2016", L"\u2225", "\x81\x61"},  // ‖ ∥
      {L"\u2014", L"\u2015", "\x81\x5c"},  // — ―
      {L"\u00a2", L"\uffe0", "\x81\x91"},  // ¢ ￠
      {L"\u00a3", L"\uffe1", "\x81\x92"},  // £ ￡
      {L"\u00ac", L"\uffe2", "\x81\xca"},  // ¬ ￢
  };
  for (const auto& c : cells) {
    std::string shown = testing::PrintToString(c.cell);
    EXPECT_EQ(ToCodePage932(L"a" + c.jis + L"\u6f22"), "a" + c.cell + "\x8a\xbf") << shown;  // 漢
    EXPECT_EQ(ToCodePage932(c.cp932), c.cell) << shown;
    EXPECT_EQ(FromCodePage932(c.cell), c.cp932) << shown;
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
