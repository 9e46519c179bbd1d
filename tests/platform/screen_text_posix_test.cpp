// The characters in a terminal's own set through iconv: every JIS X 0208 cell, the
// half-width katakana and ASCII, in UTF-8 and EUC-JP, and "?" for what a set cannot hold.
#include <iconv.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/posix/code_page.h"
#include "platform/screen_text.h"
#include "sjis_table.h"

namespace yubin::platform {
namespace {

// Converts characters that ScreenCharacters let through; the pieces are joined.
std::string Converted(CodePage& text, const std::string& chars, std::size_t* pieces = nullptr) {
  std::string out;
  int error =
      text.TerminalCharacters(chars.data(), chars.size(), [&](const char* bytes, std::size_t size) {
        EXPECT_LE(size, CodePage::kPiece);
        out.append(bytes, size);
        if (pieces != nullptr) ++*pieces;
        return 0;
      });
  EXPECT_EQ(error, 0);
  return out;
}

class TerminalCharactersTest : public testing::Test {
 protected:
  void Open(const char* codeset) { ASSERT_TRUE(text_.Open(codeset)) << codeset; }
  CodePage text_;
};

TEST_F(TerminalCharactersTest, ConvertsEveryJisX0208CellToUtf8AsCodePage932MapsIt) {
  Open("UTF-8");
  std::vector<SjisRow> rows = SjisRows();
  ASSERT_EQ(rows.size(), 6879u);
  for (const SjisRow& row : rows) {
    EXPECT_EQ(Converted(text_, row.sjis), Cp932Utf8(row)) << testing::PrintToString(row.sjis);
  }
}

TEST_F(TerminalCharactersTest, ConvertsEveryJisX0208CellToEucJpByItsRowAndCell) {
  Open("EUC-JP");
  for (const SjisRow& row : SjisRows()) {
    std::string euc = row.jis;
    for (char& c : euc) c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    EXPECT_EQ(Converted(text_, row.sjis), euc) << testing::PrintToString(row.sjis);
  }
}

TEST_F(TerminalCharactersTest, ConvertsKatakanaAndAsciiAndMarksWhatTheSetCannotHold) {
  struct {
    const char* codeset;
    std::string chars;
    std::string shown;
  } cases[] = {
      {"UTF-8", "a\\~\r\n", "a\\~\r\n"},
      {"UTF-8", "\xa1\xb1\xdf", "\xef\xbd\xa1\xef\xbd\xb1\xef\xbe\x9f"},  // ｡ｱﾟ
      {"UTF-8", "\x87\x40\xfa\x40", "\xe2\x91\xa0\xe2\x85\xb0"},          // ①ⅰ
      {"utf8", "\x8a\xbf", "\xe6\xbc\xa2"},                               // 漢, as glibc names it
      {"EUC-JP", "a\\~\r\n", "a\\~\r\n"},
      {"EUC-JP", "\xa1\xb1\xdf", "\x8e\xa1\x8e\xb1\x8e\xdf"},  // ｡ｱﾟ
      {"eucJP", "\x8a\xbf", "\xb4\xc1"},                       // 漢, as macOS names it
      // The NEC row 13 and the IBM extensions are not in EUC-JP.
      {"EUC-JP", "x\x87\x40y\xed\x40\xfa\x40\x8a\xbf", "x??y????\xb4\xc1"},
  };
  for (const auto& c : cases) {
    CodePage text;
    ASSERT_TRUE(text.Open(c.codeset)) << c.codeset;
    EXPECT_EQ(Converted(text, c.chars), c.shown) << c.codeset << " " << c.shown;
  }
}

TEST_F(TerminalCharactersTest, HandsALongRunOutInPiecesWithoutSplittingACharacter) {
  Open("UTF-8");
  std::string chars, shown;
  for (int i = 0; i < 3000; ++i) {
    chars += "\x8a\xbf";  // 漢
    shown += "\xe6\xbc\xa2";
    if (i % 100 == 0) {
      chars += "\xed\x40 ";  // 纊, then ASCII between runs
      shown += "\xe7\xba\x8a ";
    }
  }
  std::size_t pieces = 0;
  EXPECT_EQ(Converted(text_, chars, &pieces), shown);
  EXPECT_GT(pieces, 2u);
}

// ASCII fills a piece up to the room for one more character of the longest kind.
TEST_F(TerminalCharactersTest, HandsOverEveryLengthAroundThePieceEndWhole) {
  Open("UTF-8");
  constexpr std::size_t kEnd = CodePage::kPiece - 2;
  for (std::size_t size : {std::size_t{1}, kEnd - 1, kEnd, kEnd + 1, kEnd + 2, 2 * kEnd + 1}) {
    std::string chars(size - 1, 'a');
    chars += '\n';
    EXPECT_EQ(Converted(text_, chars), chars) << size << " bytes";
  }
}

TEST(TerminalCharacters, OpensOnlyForTheSetsOfJapaneseTerminals) {
  for (const char* codeset : {"ANSI_X3.4-1968", "ISO-8859-1", "SHIFT_JIS", "CP932", "", "UTF-16"}) {
    CodePage text;
    EXPECT_FALSE(text.Open(codeset)) << codeset;
  }
}

TEST(TerminalCharacters, ItsWriteErrorIsTheResult) {
  CodePage text;
  ASSERT_TRUE(text.Open("UTF-8"));
  int calls = 0;
  std::string chars(3 * CodePage::kPiece, 'a');
  EXPECT_EQ(text.TerminalCharacters(chars.data(), chars.size(),
                                    [&](const char*, std::size_t) { return ++calls == 1 ? 0 : 5; }),
            5);
  EXPECT_EQ(calls, 2) << "no write after the failed one";
}

// The double-byte characters of ours are those of the C library's own code page 932, but
// for the user-defined area, which it maps to the private use area.
TEST(ScreenRepertoire, IsTheCLibrarysCodePage932WithoutTheUserDefinedArea) {
  iconv_t converter = ::iconv_open("UTF-32LE", "CP932");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
  int differences = 0;
  for (int lead = 0x80; lead < 0x100; ++lead) {
    for (int trail = 0x40; trail < 0x100; ++trail) {
      char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      char* in = pair;
      std::size_t inLeft = 2;
      unsigned char utf32[8] = {};
      char* out = reinterpret_cast<char*>(utf32);
      std::size_t outLeft = sizeof utf32;
      bool converted = ::iconv(converter, &in, &inLeft, &out, &outLeft) == 0 && inLeft == 0 &&
                       outLeft == sizeof utf32 - 4;
      ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
      unsigned code = utf32[0] | utf32[1] << 8 | utf32[2] << 16;
      bool library = converted && !(code >= 0xe000 && code <= 0xf8ff);
      bool ours = IsDoubleByteCharacter(static_cast<unsigned char>(lead),
                                        static_cast<unsigned char>(trail));
      if (ours != library && ++differences <= 10) {
        ADD_FAILURE() << std::hex << lead << " " << trail << " ours " << ours;
      }
    }
  }
  ::iconv_close(converter);
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace yubin::platform
