// Whole strings between the locale's set and code page 932, for the start and for file
// names: every JIS X 0208 cell both ways, and a string that is not exact stays as it is.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/posix/locale_text.h"
#include "sjis_table.h"

namespace yubin::platform {
namespace {

std::optional<std::string> ToCodePage932(LocaleStrings& strings, const std::string& text) {
  std::string out(text.size(), '\0');
  std::size_t size = strings.ToCodePage932(text, out.data());
  if (size == LocaleStrings::kNotExact) return std::nullopt;
  EXPECT_LE(size, text.size());
  return out.substr(0, size);
}

std::optional<std::string> FromCodePage932(LocaleStrings& strings, const std::string& bytes) {
  std::string out(LocaleStrings::kMaxGrowth * bytes.size(), '\0');
  std::size_t size = strings.FromCodePage932(bytes, out.data());
  if (size == LocaleStrings::kNotExact) return std::nullopt;
  return out.substr(0, size);
}

std::string EucJp(const SjisRow& row) {
  std::string euc = row.jis;
  for (char& c : euc) c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
  return euc;
}

TEST(LocaleStrings, TakeEveryJisX0208CellFromUtf8AndEucJpToCodePage932AndBack) {
  LocaleStrings utf8;
  LocaleStrings eucJp;
  ASSERT_TRUE(utf8.Open("UTF-8"));
  ASSERT_TRUE(eucJp.Open("EUC-JP"));
  for (const SjisRow& row : SjisRows()) {
    std::string shown = testing::PrintToString(row.sjis);
    EXPECT_EQ(ToCodePage932(utf8, Cp932Utf8(row)), row.sjis) << shown;
    EXPECT_EQ(FromCodePage932(utf8, row.sjis), Cp932Utf8(row)) << shown;
    EXPECT_EQ(ToCodePage932(eucJp, EucJp(row)), row.sjis) << shown;
    EXPECT_EQ(FromCodePage932(eucJp, row.sjis), EucJp(row)) << shown;
    // A character written in Shift_JIS never reads as UTF-8: its lead byte 0x81-0x9F is a
    // continuation byte there, and 0xE0-0xEF needs two continuation bytes.
    EXPECT_EQ(ToCodePage932(utf8, row.sjis), std::nullopt) << shown;
  }
}

TEST(LocaleStrings, ConvertOnlyWhatComesBackUnchanged) {
  const std::optional<std::string> kStays;
  struct {
    const char* codeset;
    bool toCodePage;
    std::string text;
    std::optional<std::string> converted;
  } cases[] = {
      {"UTF-8", true, "MAILMSG=a\\~", "MAILMSG=a\\~"},
      {"UTF-8", true, "a\xe6\xbc\xa2z", "a\x8a\xbfz"},          // a漢z
      {"UTF-8", true, "\xef\xbd\xb1\xef\xbd\xb2", "\xb1\xb2"},  // ｱｲ, a third as long
      {"UTF-8", true, "\xe2\x91\xa0", "\x87\x40"},              // ①, the NEC row 13
      {"UTF-8", true, "\xc3\xa9", kStays},                      // é, not in code page 932
      {"UTF-8", true, "\xf0\x9f\x93\xa8", kStays},              // 📨
      // 〜 U+301C and ¥ U+00A5: the C library gives them 〜's and "\"'s codes, which come
      // back as ～ U+FF5E and "\".
      {"UTF-8", true, "\xe3\x80\x9c", kStays},
      {"UTF-8", true, "\xc2\xa5", kStays},
      {"UTF-8", true, "\xe6\xbc", kStays},                 // half of 漢
      {"UTF-8", true, "ok\xe6\xbc\xa2\xff", kStays},       // one bad byte spoils the string
      {"EUC-JP", true, "\x8e\xb1", "\xb1"},                // ｱ
      {"EUC-JP", true, "\x8f\xb0\xa1", kStays},            // 丂, JIS X 0212
      {"UTF-8", false, "\\x\x83\x5c", "\\x\xe3\x82\xbd"},  // ソ, whose trail byte is "\"
      {"UTF-8", false, "ab\x83", kStays},                  // a lead byte at the end
      {"UTF-8", false, "\x80", kStays},
      {"EUC-JP", false, "\x87\x40", kStays},                  // ①, not in EUC-JP
      {"EUC-JP", false, "\xb1\x8a\xbf", "\x8e\xb1\xb4\xc1"},  // ｱ漢
  };
  for (const auto& c : cases) {
    LocaleStrings strings;
    ASSERT_TRUE(strings.Open(c.codeset));
    std::optional<std::string> converted =
        c.toCodePage ? ToCodePage932(strings, c.text) : FromCodePage932(strings, c.text);
    EXPECT_EQ(converted, c.converted) << c.codeset << " " << testing::PrintToString(c.text);
  }
}

TEST(LocaleStrings, ConvertNothingUnderOtherSetsOrClosed) {
  for (const char* codeset : {"ANSI_X3.4-1968", "ISO-8859-1", "SHIFT_JIS", ""}) {
    LocaleStrings strings;
    EXPECT_FALSE(strings.Open(codeset)) << codeset;
    EXPECT_EQ(ToCodePage932(strings, "\xe6\xbc\xa2"), std::nullopt) << codeset;
  }
  LocaleStrings strings;
  ASSERT_TRUE(strings.Open("UTF-8"));
  strings.Close();
  EXPECT_EQ(FromCodePage932(strings, "\x8a\xbf"), std::nullopt);
}

}  // namespace
}  // namespace yubin::platform
