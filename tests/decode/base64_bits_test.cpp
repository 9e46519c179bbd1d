/*
 * Checks the base64 decoder from the bottom up: the bit strings of a byte, the shift and or
 * operations on them, the decoding of one group of four characters, then whole texts. The bit
 * operations face hand-worked rows first and then slow re-creations built on ByteToBits and
 * BitWeight, so those two must be right for that comparison to mean anything. Calls expected to
 * end the program go through RunInProcess, whose result carries the exit status and the output to
 * compare.
 */
#include "decode/base64_bits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/std_output.h"
#include "support/in_process.h"
#include "support/test_files.h"

namespace yubin::test {
namespace {

TEST(BitStrings, ByteToBitsAndBitWeight) {
  const std::pair<std::uint8_t, const char*> bits[] = {
      {0, "00000000"}, {1, "00000001"}, {128, "10000000"}, {255, "11111111"}, {165, "10100101"}};
  for (const auto& [value, expected] : bits) EXPECT_EQ(ByteToBits(value).View(), expected);

  // Position 1 is the leftmost bit and weighs 128; position 8 weighs 1. Positions 0 and 9 lie just
  // outside the byte and must weigh 0.
  const std::uint16_t weights[] = {0, 128, 64, 32, 16, 8, 4, 2, 1, 0};
  for (std::uint16_t position = 0; position <= 9; ++position) {
    EXPECT_EQ(BitWeight(position), weights[position]) << "position " << position;
  }
}

// For the shifts, a is the value and b the count, which may be negative; for OrBits they are the
// two operands.
struct BitCase {
  std::int32_t a;
  std::int32_t b;
  std::int32_t expected;
};

TEST(BitStrings, ShiftLeftBits) {
  // Bits pushed out of the byte are lost: 255 by 2 is 252, not 1020. A negative count moves the
  // other way, so 165 by -1 is 82. INT_MIN needs its own row because its negation does not fit in
  // 32 bits.
  const BitCase cases[] = {{63, 2, 252},  {255, 2, 252},   {63, 4, 240},     {63, 6, 192},
                           {165, 0, 165}, {165, 7, 128},   {165, 8, 0},      {165, -1, 82},
                           {0, 3, 0},     {1, INT_MAX, 0}, {128, INT_MIN, 0}};
  for (const BitCase& c : cases) {
    EXPECT_EQ(ShiftLeftBits(c.a, c.b), c.expected) << c.a << " by " << c.b;
  }
}

TEST(BitStrings, ShiftRightBits) {
  // 165 by -1 moves left: 330 less the lost 256 is 74.
  const BitCase cases[] = {{63, 4, 3},        {255, 4, 15},   {63, 2, 15},   {165, 7, 1},
                           {165, 8, 0},       {165, 9, 0},    {165, 0, 165}, {165, -1, 74},
                           {255, INT_MAX, 0}, {1, INT_MIN, 0}};
  for (const BitCase& c : cases) {
    EXPECT_EQ(ShiftRightBits(c.a, c.b), c.expected) << c.a << " by " << c.b;
  }
}

TEST(BitStrings, OrBits) {
  const BitCase cases[] = {
      {240, 15, 255}, {129, 24, 153}, {0, 0, 0}, {255, 255, 255}, {170, 85, 255}};
  for (const BitCase& c : cases) EXPECT_EQ(OrBits(c.a, c.b), c.expected) << c.a << " | " << c.b;
}

// The bit operations read plainly, as their bit-string steps: the target "00000000" gets
// its positions from the source's bit strings and is read back through BitWeight. The
// operations themselves answer from tables built before the run.
std::int32_t ReadBack(const std::string& bits) {
  std::int32_t sum = 0;
  // Positions count from 1 and the string's indexes from 0, hence the minus one. "01000001" reads
  // back as 64 + 1 = 65.
  for (std::uint16_t position = 1; position <= 8; ++position) {
    if (bits[position - 1] == '1') sum += BitWeight(position);
  }
  return sum;
}

std::int32_t PlainMove(std::int32_t value, std::int32_t offset) {
  BitString source = ByteToBits(static_cast<std::uint8_t>(value));
  std::string target = "00000000";
  for (std::int32_t t = 1; t <= 8; ++t) {
    // Each target position takes the bit that stands offset places to its right, so a positive
    // offset moves left. With 63 (00111111) and offset 2, positions 1 to 6 take bits 3 to 8, and 7
    // and 8 keep their "0": 11111100, which is 252.
    std::int32_t from = t + offset;
    if (from >= 1 && from <= 8) target[t - 1] = static_cast<char>(source.At(from));
  }
  return ReadBack(target);
}

std::int32_t PlainOr(std::int32_t first, std::int32_t second) {
  BitString a = ByteToBits(static_cast<std::uint8_t>(first));
  BitString b = ByteToBits(static_cast<std::uint8_t>(second));
  std::string target = "00000000";
  for (std::size_t position = 1; position <= 8; ++position) {
    if (a.At(position) == '1' || b.At(position) == '1') target[position - 1] = '1';
  }
  return ReadBack(target);
}

TEST(BitStrings, EveryValueAndCountAsTheBitStringStepsGiveIt) {
  int wrong = 0;
  for (std::int32_t value = 0; value <= 255; ++value) {
    for (std::int32_t count = 0; count <= 9; ++count) {
      // The comparison stands first in the condition, so wrong counts each mismatch while only the
      // first is reported. One bad table could otherwise print thousands of failures.
      if (ShiftLeftBits(value, count) != PlainMove(value, count) && wrong++ == 0) {
        ADD_FAILURE() << "ShiftLeftBits(" << value << ", " << count << ")";
      }
      // PlainMove serves both directions through the sign of its offset. Counts 8 and 9 leave no
      // source bit in reach, so both sides must give 0.
      if (ShiftRightBits(value, count) != PlainMove(value, -count) && wrong++ == 0) {
        ADD_FAILURE() << "ShiftRightBits(" << value << ", " << count << ")";
      }
    }
    for (std::int32_t second = 0; second <= 255; ++second) {
      if (OrBits(value, second) != PlainOr(value, second) && wrong++ == 0) {
        ADD_FAILURE() << "OrBits(" << value << ", " << second << ")";
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "results that differ from the bit-string steps";
}

TEST(BitStrings, AValueOutsideAByteIsRuntimeError201) {
  // 256 and -1 are the nearest values outside a byte on either side. OrBits gets one in each
  // operand, so a check of the first operand alone would fail here.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"ShiftLeftBits", [] { ShiftLeftBits(256, 2); }},
      {"ShiftLeftBits", [] { ShiftLeftBits(-1, 2); }},
      {"ShiftRightBits", [] { ShiftRightBits(256, 4); }},
      {"ShiftRightBits", [] { ShiftRightBits(-1, 4); }},
      {"OrBits", [] { OrBits(256, 0); }},
      {"OrBits", [] { OrBits(0, -1); }},
  };
  for (const auto& [site, call] : calls) {
    InProcessResult stop = RunInProcess(call);
    EXPECT_TRUE(stop.ended) << site;
    EXPECT_EQ(stop.status, 201) << site;
    EXPECT_EQ(stop.out, std::string("Runtime error 201 at ") + site + "\r\n");
  }
}

// Both fields are std::string because inputs and results can hold zero bytes, which would end a C
// string early.
struct TextCase {
  std::string in;
  std::string out;
};

TEST(Base64, DecodeBase64Quantum) {
  // A character outside the alphabet counts as 255, not as a six-bit 63: "A!AA" starts with 255
  // shifted right by 4, 0x0f, where 63 would give 0x03. A "=" counts as 0 and shortens the result
  // only at the end of the group: "TQ=x" still yields three bytes, the last being 0x31, the value
  // 49 of "x".
  const TextCase cases[] = {
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TQ==", "M"},
      {"TWFuTWE=", "Man"},  // only the first four characters count
      {"T=Q=", "\x4c\x04"},
      {"TQ=x", std::string("\x4d\x00\x31", 3)},
      {"=A==", std::string("\x00", 1)},
      {"!AAA", std::string("\xfc\x00\x00", 3)},
      {"A!AA", std::string("\x0f\xf0\x00", 3)},
      {"AA!A", std::string("\x00\x3f\xc0", 3)},
      {"AAA!", std::string("\x00\x00\xff", 3)},
      {"!!!!", "\xff\xff\xff"},
      {std::string("\x00"
                   "AAA",
                   4),
       std::string("\xfc\x00\x00", 3)},
      {"+/+/", "\xfb\xff\xbf"},
      {"TW", "\x4d\x7f\xff"},  // missing characters count as outside the alphabet
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(DecodeBase64Quantum(c.in).View(), c.out) << c.in;
  }
}

TEST(Base64, DecodeBase64Text) {
  // In "TW u" the blank's 255, shifted left by 6, leaves 0xc0 in the third byte; with the 46 of
  // "u" that makes 0xee.
  const TextCase cases[] = {
      {"", ""},
      {"TWFuTWE=", "ManMa"},
      {"GyRCJCIbKEI=", "\x1b$B\x24\x22\x1b(B"},  // あ in JIS coding
      {"TQ==TQ==", "MM"},                        // padding inside the text
      {"TW u", "\x4d\x7f\xee"},                  // a blank counts as a character
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(DecodeBase64Text(c.in).View(), c.out) << c.in;
  }
}

TEST(Base64, ALengthThatIsNoMultipleOfFourStopsWithMimeDecodeError) {
  // "TW" is refused here although DecodeBase64Quantum accepts it and fills it up. The 255
  // characters are the longest text one call works on, with three left over after the last whole
  // group.
  const std::string texts[] = {
      "T", "TW", "TWF", "TWFuT", "TWFuTW", "TWFuTWF", std::string(255, 'A')};
  for (const std::string& text : texts) {
    InProcessResult stop = RunInProcess([&] {
      // Output written before the stop must survive it and come ahead of the error line.
      platform::WriteOut("before\r\n");
      platform::CheckOut("test");
      DecodeBase64Text(text);
    });
    EXPECT_TRUE(stop.ended) << text;
    EXPECT_EQ(stop.status, 1) << text;
    EXPECT_EQ(stop.out, "before\r\nMIME Decode ERROR\r\n") << text;
  }
}

// The vectors hold up to 189 bytes, so up to 252 characters: each fits one call, which
// works on at most 255. A longer vector would go through the same call in pieces of 252
// characters (whole groups), whose results joined are the decoding of the whole.
TEST(Base64, AgreesWithEveryIndependentVector) {
  auto rows = ReferenceRows("base64_vectors.tsv");
  // Without this count, an empty or shortened vector file would pass with little or nothing
  // compared.
  EXPECT_EQ(rows.size(), 400u);
  for (const auto& row : rows) {
    const std::string& bytesHex = row.at(0);
    const std::string& base64 = row.at(1);
    std::string decoded;
    for (std::size_t at = 0; at < base64.size(); at += 252) {
      decoded += DecodeBase64Text(std::string_view(base64).substr(at, 252)).View();
    }
    EXPECT_EQ(decoded, HexBytes(bytesHex)) << base64;
  }
}

}  // namespace
}  // namespace yubin::test
