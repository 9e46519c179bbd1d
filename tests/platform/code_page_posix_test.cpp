// Whole strings between the locale's set and code page 932, for the start and for file
// names: every JIS X 0208 cell both ways, both Unicode forms of the seven cells that have
// two, and a string that is not exact stays as it is.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/posix/code_page.h"
#include "sjis_table.h"

namespace yubin::platform {
namespace {

std::optional<std::string> ToCodePage932(CodePage& strings, const std::string& text) {
  std::string out(text.size(), '\0');
  std::size_t size = strings.ToCodePage932(text, out.data());
  if (size == CodePage::kNotExact) return std::nullopt;
  EXPECT_LE(size, text.size());
  return out.substr(0, size);
}

std::optional<std::string> FromCodePage932(CodePage& strings, const std::string& bytes) {
  std::string out(CodePage::kMaxGrowth * bytes.size(), '\0');
  std::size_t size = strings.FromCodePage932(bytes, out.data());
  if (size == CodePage::kNotExact) return std::nullopt;
  return out.substr(0, size);
}

std::string EucJp(const SjisRow& row) {
  std::string euc = row.jis;
  for (char& c : euc) c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
  return euc;
}

TEST(CodePage932, TakeEveryJisX0208CellFromUtf8AndEucJpToCodePage932AndBack) {
  CodePage utf8;
  CodePage eucJp;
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

TEST(CodePage932, ConvertOnlyWhatComesBackUnchanged) {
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
      // ¥ U+00A5: the C library gives it the code of "\", which comes back as "\".
      {"UTF-8", true, "\xc2\xa5", kStays},
      {"UTF-8", true, "\xe3\x80\x9c\xc2\xa5", kStays},     // 〜¥: the ¥ spoils the 〜
      {"UTF-8", true, "\xe6\xbc", kStays},                 // half of 漢
      {"UTF-8", true, "ok\xe6\xbc\xa2\xff", kStays},       // one bad byte spoils the string
      {"EUC-JP", true, "\x8e\xb1", "\xb1"},                // ｱ
      {"EUC-JP", true, "\x8f\xb0\xa1", kStays},            // 丂, JIS X 0212
      {"UTF-8", false, "\\x\x83\x5c", "\\x\xe3\x82\xbd"},  // ソ, whose trail byte is "\"
      {"UTF-8", false, "\xb1\xb2\xb3",
       "\xef\xbd\xb1\xef\xbd\xb2\xef\xbd\xb3"},  // ｱｲｳ, thrice as long
      {"UTF-8", false, "ab\x83", kStays},        // a lead byte at the end
      {"UTF-8", false, "\x80", kStays},
      {"EUC-JP", false, "\x87\x40", kStays},                  // ①, not in EUC-JP
      {"EUC-JP", false, "\xb1\x8a\xbf", "\x8e\xb1\xb4\xc1"},  // ｱ漢
  };
  for (const auto& c : cases) {
    CodePage strings;
    ASSERT_TRUE(strings.Open(c.codeset));
    std::optional<std::string> converted =
        c.toCodePage ? ToCodePage932(strings, c.text) : FromCodePage932(strings, c.text);
    EXPECT_EQ(converted, c.converted) << c.codeset << " " << testing::PrintToString(c.text);
  }
}

// Seven cells have a JIS form and code page 932's form in Unicode. Either converts to the
// cell; the cell comes back in code page 932's form, and for names in the JIS form too.
TEST(CodePage932, TakeBothUnicodeFormsOfTheSevenCellsToTheCell) {
  struct {
    std::string sjis;
    std::string jis;
    std::string cp932;
    std::string eucJp;
  } cells[] = {
      {"\x81\x60", "\xe3\x80\x9c", "\xef\xbd\x9e", "\xa1\xc1"},  // 〜 U+301C, ～ U+FF5E
      {"\x81\x7c", "\xe2\x88\x92", "\xef\xbc\x8d", "\xa1\xdd"},  // − U+2212, － U+FF0D
      {"\x81\x61", "\xe2\x80\x96", "\xe2\x88\xa5", "\xa1\xc2"},  // ‖ U+2016, ∥ U+2225
      {"\x81\x5c", "\xe2\x80\x94", "\xe2\x80\x95", "\xa1\xbd"},  // — U+2014, ― U+2015
      {"\x81\x91", "\xc2\xa2", "\xef\xbf\xa0", "\xa1\xf1"},      // ¢ U+00A2, ￠ U+FFE0
      {"\x81\x92", "\xc2\xa3", "\xef\xbf\xa1", "\xa1\xf2"},      // £ U+00A3, ￡ U+FFE1
      {"\x81\xca", "\xc2\xac", "\xef\xbf\xa2", "\xa2\xcc"},      // ¬ U+00AC, ￢ U+FFE2
  };
  CodePage utf8;
  CodePage eucJp;
  ASSERT_TRUE(utf8.Open("UTF-8"));
  ASSERT_TRUE(eucJp.Open("EUC-JP"));
  for (const auto& cell : cells) {
    std::string shown = testing::PrintToString(cell.sjis);
    // Between ASCII and beside 漢, so that the cell is neither alone nor a run of its own.
    const std::string kan = "\xe6\xbc\xa2";
    EXPECT_EQ(ToCodePage932(utf8, "a" + cell.jis + kan + "z"), "a" + cell.sjis + "\x8a\xbfz")
        << shown;
    EXPECT_EQ(ToCodePage932(utf8, cell.cp932), cell.sjis) << shown;
    EXPECT_EQ(FromCodePage932(utf8, cell.sjis), cell.cp932) << shown;
    std::string name = cell.cp932 + "." + cell.cp932;
    EXPECT_EQ(name.substr(0, utf8.WithJisForms(name.data(), name.size())),
              cell.jis + "." + cell.jis)
        << shown;
    EXPECT_EQ(ToCodePage932(eucJp, cell.eucJp), cell.sjis) << shown;
    EXPECT_EQ(FromCodePage932(eucJp, cell.sjis), cell.eucJp) << shown;
  }
}

TEST(CodePage932, GiveNoJisFormWhereThereIsNoOther) {
  CodePage utf8;
  CodePage eucJp;
  ASSERT_TRUE(utf8.Open("UTF-8"));
  ASSERT_TRUE(eucJp.Open("EUC-JP"));
  // Nothing, ASCII, 漢, and 〜 in the JIS form already.
  for (std::string text : {"", "a~b", "\xe6\xbc\xa2", "\xe3\x80\x9c"}) {
    EXPECT_EQ(utf8.WithJisForms(text.data(), text.size()), CodePage::kNotExact)
        << testing::PrintToString(text);
  }
  std::string wave = "\xa1\xc1";  // 〜 in EUC-JP, which has one form only
  EXPECT_EQ(eucJp.WithJisForms(wave.data(), wave.size()), CodePage::kNotExact);
}

TEST(CodePage932, ConvertNothingUnderOtherSetsOrClosed) {
  for (const char* codeset : {"ANSI_X3.4-1968", "ISO-8859-1", "SHIFT_JIS", ""}) {
    CodePage strings;
    EXPECT_FALSE(strings.Open(codeset)) << codeset;
    EXPECT_EQ(ToCodePage932(strings, "\xe6\xbc\xa2"), std::nullopt) << codeset;
  }
  CodePage strings;
  ASSERT_TRUE(strings.Open("UTF-8"));
  strings.Close();
  EXPECT_EQ(FromCodePage932(strings, "\x8a\xbf"), std::nullopt);
}

}  // namespace
}  // namespace yubin::platform
