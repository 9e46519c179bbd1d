// Which bytes reach a screen as characters, the rule every host shares: the output cut into
// pieces anywhere must show the same, and every byte that is no character shows as one "?".
#include "platform/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yubin::platform {
namespace {

std::string Shown(const std::vector<std::string>& pieces) {
  ScreenCharacters characters;
  std::string shown;
  for (const std::string& piece : pieces) {
    std::string out(piece.size() + 1, '\0');
    out.resize(characters.Take(piece.data(), piece.size(), out.data()));
    shown += out;
  }
  char last[1];
  shown.append(last, characters.Finish(last));
  return shown;
}

TEST(ScreenCharacters, ShowsCharactersAndOneQuestionMarkPerByteOfAnythingElse) {
  struct {
    const char* what;
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"ASCII with CR LF, backslash and tilde", "a\\b~c\r\n", "a\\b~c\r\n"},
      {"control bytes and DEL stay for the layers above", std::string("\x00\x1b\x7f", 3),
       std::string("\x00\x1b\x7f", 3)},
      {"half-width katakana", "\xa1\xb1\xdf", "\xa1\xb1\xdf"},
      {"JIS X 0208: kanji and a sign", "\x8a\xbf\x81\x60", "\x8a\xbf\x81\x60"},  // 漢～
      {"NEC row 13 and the IBM extensions", "\x87\x40\xed\x40\xfa\x40\xfc\x4b",
       "\x87\x40\xed\x40\xfa\x40\xfc\x4b"},  // ①纊ⅰ黑
      {"0x80, 0xA0 and 0xFD-0xFF", "a\x80\xa0\xfd\xfe\xffz", "a?????z"},
      {"0xA0 before a letter", "\xa0\x41", "?A"},
      {"a lead byte before a blank", "\x82 x", "? x"},
      {"a lead byte before CR LF (a column cut)", "\x82\xa0\x82\r\n", "\x82\xa0?\r\n"},
      {"a byte that alone is katakana as a trail", "\x82\xa0", "\x82\xa0"},  // ぁ
      {"a lead byte before a byte that is not a trail", "\x82\x30", "?0"},
      {"a C1 byte as a trail", "\x9f\x80", "\x9f\x80"},
      {"an unassigned cell", "\x85\x40z", "??z"},
      {"the unassigned cells between the NEC-selected extensions", "\xee\xed\xee\xee", "????"},
      {"the user-defined area", "\xf0\x40\xf9\xfc", "????"},
      {"a lead byte before 0x7F", "\x82\x7f", "?\x7f"},
      {"a lead byte at the very end", "ab\x82", "ab?"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown({c.bytes}), c.shown) << c.what;
}

TEST(ScreenCharacters, KeepsACharacterWholeWhereverTheOutputIsCut) {
  const std::string line = "\x8a\xbf\x8e\x9a a\x82\xa0\x82\r\n";  // 漢字 aあ and half of い
  const std::string shown = "\x8a\xbf\x8e\x9a a\x82\xa0?\r\n";
  for (std::size_t cut = 0; cut <= line.size(); ++cut) {
    EXPECT_EQ(Shown({line.substr(0, cut), line.substr(cut)}), shown) << "cut at " << cut;
  }
  EXPECT_EQ(Shown({"\x82", "", "\xa0"}), "\x82\xa0") << "an empty piece between the halves";
  EXPECT_EQ(Shown({"\x82", "\x30"}), "?0") << "the next piece starts with no trail byte";
  EXPECT_EQ(Shown({"\x85", "\x40"}), "??") << "an unassigned cell split across pieces";
}

// Code page 932's double-byte repertoire without the user-defined area: 6879 cells of JIS
// X 0208, 83 of the NEC row 13, 374 NEC-selected and 388 IBM extensions.
TEST(ScreenCharacters, KnowsCodePage932sDoubleByteRepertoire) {
  int characters = 0;
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      characters += IsDoubleByteCharacter(static_cast<unsigned char>(lead),
                                          static_cast<unsigned char>(trail));
    }
  }
  EXPECT_EQ(characters, 6879 + 83 + 374 + 388);
}

}  // namespace
}  // namespace yubin::platform
