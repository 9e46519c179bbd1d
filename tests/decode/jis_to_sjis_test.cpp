/*
 * Checks the JIS to Shift_JIS conversion against fixed cases, a reference table of JIS X 0208 and,
 * over random texts, the result of PlainJisToSjis. Inputs switch between two-byte and single-byte
 * mode by escape sequences. The random test also drives JisToSjisInto, once writing over its own
 * input and once into a buffer that may be too short.
 */
#include "decode/jis_to_sjis.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/decoding_steps.h"
#include "support/plain_decoding.h"
#include "support/test_files.h"

namespace yubin::test {
namespace {

// ESC $ B opens a run of two-byte characters and ESC ( B returns to single bytes.
const std::string kToDouble = "\x1b$B";
const std::string kToSingle = "\x1b(B";

struct Case {
  const char* name;
  std::string jis;
  std::string sjis;
};

// The pair 0x24 0x22 shows the arithmetic: (0x24 - 0x21) / 2 is 1, so the lead byte is 0x81 + 1 =
// 0x82, and an even first byte adds 0x7E to the second, giving 0xA0. After an odd first byte, 0x5F
// gains 0x1F and becomes 0x7E, but 0x60 gains 0x20 and becomes 0x80, which steps over 0x7F.
TEST(JisToSjis, ConvertsEscapesModesAndPairs) {
  const Case cases[] = {
      {"empty", "", ""},
      {"plain ascii", "Meeting at 10:00", "Meeting at 10:00"},
      {"shift_jis passes", "\x82\xa0", "\x82\xa0"},  // あ
      {"run between ascii", "abc" + kToDouble + "\x24\x22\x24\x24" + kToSingle + "def",
       "abc\x82\xa0\x82\xa2"
       "def"},  // あい
      {"old escapes", "\x1b$@\x24\x22\x1b(J!", "\x82\xa0!"},
      {"run never closed", kToDouble + "\x24\x22", "\x82\xa0"},
      {"unknown escape loses its esc", "a\x1bxyz", "axyz"},
      {"esc at the end", "abc\x1b", "abc"},
      {"esc and one byte at the end", "\x1b$", "$"},
      {"esc esc", "\x1b" + kToDouble + "\x24\x22" + kToSingle, "\x82\xa0"},
      {"empty run", kToDouble + kToSingle + "ab", "ab"},
      {"unknown escape inside a run", kToDouble + "\x1b\x24\x22", "\x82\xa0"},
      {"odd first byte, 0x5f and 0x60", kToDouble + "\x21\x5f\x21\x60", "\x81\x7e\x81\x80"},
      {"two blanks round toward zero", kToDouble + "  ", "\x81\x9e"},
      {"first byte 0", kToDouble + std::string("\x00\x21", 2), "\x71\x9f"},
      {"large bytes keep low 8 bits", kToDouble + "\xff\xff", "\x30\x1f"},
      {"lone first byte dropped", kToDouble + "\x24\x22\x24", "\x82\xa0"},
      {"only a lone first byte", kToDouble + "\x24", ""},
      {"worked pairs", kToDouble + "\x34\x41\x3b\x7a\x60\x21\x5f\x7e\x21\x21\x7e\x7e",
       "\x8a\xbf\x8e\x9a\xe0\x9f\xe0\x9e\x81\x40\xef\xfc"},  // 漢字, row 0x60, 0x5F, 　, last
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JisToSjis(c.jis).View(), c.sjis) << c.name;
  }
}

TEST(JisToSjis, NeverReadsPastTheEndOfTheText) {
  // The byte after the view would complete the pair; it must not be taken.
  const std::string bytes = kToDouble + "\x24\x22\x24\x24";
  // Reading too far would show as a second character, 0x82 0xA2.
  EXPECT_EQ(JisToSjis(std::string_view(bytes).substr(0, bytes.size() - 1)).View(), "\x82\xa0");
}

TEST(JisToSjis, EveryCallStartsInSingleByteMode) {
  // This run is left open, so a mode kept between calls would make the next call take "ab" as one
  // pair.
  EXPECT_EQ(JisToSjis(kToDouble + "\x24\x22").View(), "\x82\xa0");
  EXPECT_EQ(JisToSjis("ab").View(), "ab");
  // Converted text holds no ESC, so converting it again changes nothing.
  Text once = JisToSjis("x" + kToDouble + "\x24\x22\x7e\x7e" + kToSingle + "y");
  EXPECT_EQ(JisToSjis(once).View(), once.View());
}

TEST(JisToSjis, AgreesWithEveryCellOfJisX0208) {
  auto rows = ReferenceRows("jis_x0208_sjis.tsv");
  // The count keeps a short or empty table from passing the loop below unnoticed.
  EXPECT_EQ(rows.size(), 6879u);  // the graphic characters of JIS X 0208
  for (const auto& row : rows) {
    const std::string& jisHex = row.at(0);
    const std::string& sjisHex = row.at(1);
    EXPECT_EQ(JisToSjis(kToDouble + HexBytes(jisHex) + kToSingle).View(), HexBytes(sjisHex))
        << "JIS " << jisHex;
  }
}

TEST(JisToSjis, AgreesWithThePlainReadingInPlaceAndCut) {
  // Escapes, their pieces and pairs that turn into an ESC, so that runs of both modes, cut
  // escapes and converted ESC bytes meet in every order; texts run past 255 bytes.
  const char* const pieces[] = {"\x1b", "\x1b$B",   "\x1b(B",   "\x1b$@", "\x1b(J",   "$",  "(",
                                "B",    "\x24\x22", "\xd5\xfb", "\xfb",   "\x82\xb1", "ab", " "};
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(19);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t size = random() % 300; text.size() < size;)
      text += pieces[random() % std::size(pieces)];
    Text plain = PlainJisToSjis(text);
    EXPECT_EQ(JisToSjis(text).View(), plain.View()) << text;
    // The in-place check below needs the whole text to fit its 255-byte buffer.
    if (text.size() > Text::kCapacity) continue;

    std::string bytes = text;
    // Grown to the full capacity passed below, while the view still covers only the text itself.
    bytes.resize(Text::kCapacity);
    std::size_t length =
        JisToSjisInto(std::string_view(bytes.data(), text.size()), bytes.data(), Text::kCapacity);
    EXPECT_EQ(std::string_view(bytes.data(), length), plain.View()) << "in place: " << text;

    // Ranges from 0 to the full length. The cut counts bytes, so it may fall inside a two-byte
    // character, and the output must still be an exact prefix.
    std::size_t capacity = random() % (plain.Length() + 1);
    std::string cut(capacity, '\0');
    length = JisToSjisInto(text, cut.data(), capacity);
    EXPECT_EQ(std::string_view(cut.data(), length), plain.View().substr(0, capacity)) << text;
  }
}

}  // namespace
}  // namespace yubin::test
