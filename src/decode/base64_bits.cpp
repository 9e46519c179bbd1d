#include "decode/base64_bits.h"

#include <array>
#include <utility>

#include "platform/exit_status.h"
#include "platform/process.h"
#include "platform/std_output.h"
#include "text/text_ops.h"

namespace yubin {
namespace {

constexpr int kBitCount = 8;
constexpr std::string_view kZeroBits = "00000000";

void CheckBitValue(std::int32_t value, std::string_view site) {
  if (value < 0 || value > 255) platform::RuntimeErrorStop(platform::kErrorBitValue, site);
}

constexpr std::int32_t ReadBits(std::string_view bits) {
  std::int32_t sum = 0;
  for (std::uint16_t position = 1; position <= kBitCount; ++position) {
    if (bits[position - 1] == '1') sum += BitWeight(position);
  }
  return sum;
}

// Past 8 either way nothing is left to copy; the clamp keeps every count in the table below.
constexpr std::int32_t ClampCount(std::int32_t count) {
  return count > kBitCount ? kBitCount : count < -kBitCount ? -kBitCount : count;
}

// Every encoded subject of a mailbox goes through these steps, so the compiler carries out
// the bit strings of the 256 bytes, every move of every value by every count and every "or"
// of two values once; the run looks them up instead of building eight-byte strings for
// every character. BitStrings.EveryValueAndCountAsTheBitStringStepsGiveIt holds the tables
// to the bit-string steps.
constexpr std::array<BitString, 256> kBitsOf = [] {
  std::array<BitString, 256> table{};
  for (int value = 0; value < 256; ++value) {
    table[value] = ByteToBits(static_cast<std::uint8_t>(value));
  }
  return table;
}();

// Target position t takes source position t + offset where that lies within 1..8.
constexpr std::int32_t MoveBits(std::int32_t value, std::int32_t offset) {
  std::string_view source = kBitsOf[static_cast<std::size_t>(value)].View();
  std::array<char, kBitCount> target{};
  for (std::size_t t = 0; t < kBitCount; ++t) target[t] = kZeroBits[t];
  for (std::int32_t t = 1; t <= kBitCount; ++t) {
    std::int32_t from = t + offset;
    if (from >= 1 && from <= kBitCount) target[t - 1] = source[from - 1];
  }
  return ReadBits(std::string_view(target.data(), target.size()));
}

// One row per count, each worked out on its own (compilers bound the work of one constant).
template <int Offset>
constexpr std::array<std::uint8_t, 256> kMovedBy = [] {
  std::array<std::uint8_t, 256> row{};
  for (int value = 0; value < 256; ++value)
    row[value] = static_cast<std::uint8_t>(MoveBits(value, Offset));
  return row;
}();

template <int... Index>
constexpr std::array<std::array<std::uint8_t, 256>, sizeof...(Index)> MovedRows(
    std::integer_sequence<int, Index...>) {
  return {kMovedBy<Index - kBitCount>...};
}

constexpr auto kMoved = MovedRows(std::make_integer_sequence<int, 2 * kBitCount + 1>{});

// Target position k is "1" when either bit string has "1" there; the target is read back
// as it is built.
constexpr std::int32_t OrOfBits(std::int32_t first, std::int32_t second) {
  std::string_view firstBits = kBitsOf[static_cast<std::size_t>(first)].View();
  std::string_view secondBits = kBitsOf[static_cast<std::size_t>(second)].View();
  std::int32_t sum = 0;
  for (std::uint16_t position = 1; position <= kBitCount; ++position) {
    if (firstBits[position - 1] == '1' || secondBits[position - 1] == '1') {
      sum += BitWeight(position);
    }
  }
  return sum;
}

#if defined(YUBIN_BASE64_SMALL_TABLES)
// A host short of memory (DOS) keeps the "or" of every two half-bytes instead, 256 bytes:
// the "or" of bit strings goes position by position, so each half of a byte is its own.
constexpr std::array<std::array<std::uint8_t, 16>, 16> kOredHalves = [] {
  std::array<std::array<std::uint8_t, 16>, 16> table{};
  for (int first = 0; first < 16; ++first) {
    for (int second = 0; second < 16; ++second) {
      table[first][second] = static_cast<std::uint8_t>(OrOfBits(first, second));
    }
  }
  return table;
}();

std::int32_t OredHalves(std::int32_t first, std::int32_t second) {
  return kOredHalves[static_cast<std::size_t>(first & 15)][static_cast<std::size_t>(second & 15)];
}
#else
// One row per first value, each worked out on its own like the moves.
template <int First>
constexpr std::array<std::uint8_t, 256> kOredWith = [] {
  std::array<std::uint8_t, 256> row{};
  for (int second = 0; second < 256; ++second) {
    row[second] = static_cast<std::uint8_t>(OrOfBits(First, second));
  }
  return row;
}();

template <int... First>
constexpr std::array<std::array<std::uint8_t, 256>, sizeof...(First)> OredRows(
    std::integer_sequence<int, First...>) {
  return {kOredWith<First>...};
}

constexpr auto kOred = OredRows(std::make_integer_sequence<int, 256>{});
#endif

std::int32_t MovedBits(std::int32_t value, std::int32_t offset) {
  const std::int32_t row = offset + kBitCount;
  return kMoved[static_cast<std::size_t>(row)][static_cast<std::size_t>(value)];
}

std::int32_t OredBits(std::int32_t first, std::int32_t second) {
#if defined(YUBIN_BASE64_SMALL_TABLES)
  return OredHalves(first >> 4, second >> 4) << 4 | OredHalves(first, second);
#else
  return kOred[static_cast<std::size_t>(first)][static_cast<std::size_t>(second)];
#endif
}

// Unsigned 8-bit, so the position 0 of a byte missing from the alphabet wraps to 255.
std::uint8_t CharacterValue(char c) {
  // FindText of the character alone in the alphabet, answered from a table made with it
  // once, rather than a search of the 64-byte alphabet for every character.
  // Base64.AgreesWithEveryIndependentVector holds the decoding to independent vectors.
  static const std::array<std::uint8_t, 256> kPositionLessOne = [] {
    std::array<std::uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
      char alone = static_cast<char>(byte);
      table[byte] =
          static_cast<std::uint8_t>(FindText(Base64Alphabet, std::string_view(&alone, 1)) - 1);
    }
    return table;
  }();
  if (c == '=') return 0;
  return kPositionLessOne[static_cast<unsigned char>(c)];
}

// The bytes of one group of four characters, with the moves and the "or" looked up
// directly: every value here is a byte already, so the range checks of the named
// operations can never fire, and going through ShiftLeftBits, ShiftRightBits and OrBits
// would check them for every group. Base64.AgreesWithEveryIndependentVector holds it to
// independent vectors.
int QuantumInto(const char c[4], char* bytes) {
  int length = 3;
  if (c[3] == '=') length = c[2] == '=' ? 1 : 2;
  std::int32_t d[4];
  for (std::size_t k = 0; k < 4; ++k) d[k] = CharacterValue(c[k]);
  bytes[0] = static_cast<char>(OredBits(MovedBits(d[0], 2), MovedBits(d[1], -4)));
  if (length >= 2) bytes[1] = static_cast<char>(OredBits(MovedBits(d[1], 4), MovedBits(d[2], -2)));
  if (length == 3) bytes[2] = static_cast<char>(OredBits(MovedBits(d[2], 6), d[3]));
  return length;
}

}  // namespace

std::int32_t ShiftLeftBits(std::int32_t value, std::int32_t count) {
  CheckBitValue(value, "ShiftLeftBits");
  return MovedBits(value, ClampCount(count));
}

std::int32_t ShiftRightBits(std::int32_t value, std::int32_t count) {
  CheckBitValue(value, "ShiftRightBits");
  return MovedBits(value, -ClampCount(count));
}

std::int32_t OrBits(std::int32_t first, std::int32_t second) {
  CheckBitValue(first, "OrBits");
  CheckBitValue(second, "OrBits");
  return OredBits(first, second);
}

Text DecodeBase64Quantum(std::string_view group) {
  char c[4];
  for (std::size_t k = 0; k < 4; ++k) c[k] = k < group.size() ? group[k] : '\0';
  char bytes[3];
  return Text(std::string_view(bytes, QuantumInto(c, bytes)));
}

Text DecodeBase64Text(std::string_view text) {
  if (text.size() % 4 != 0) {
    // The message stands alone, without the program name; nothing decoded is kept, and
    // what the listing wrote before stays.
    platform::WriteOut("MIME Decode ERROR\r\n");
    platform::CheckOut("DecodeBase64Text");
    platform::EndRun(platform::kStatusDecodeError);
  }
  // Three bytes at most for every four characters, and a text keeps its first 255.
  char decoded[Text::kCapacity + 3];
  std::size_t length = 0;
  for (std::size_t next = 0; next < text.size() && length < Text::kCapacity; next += 4) {
    length += QuantumInto(text.data() + next, decoded + length);
  }
  return Text(std::string_view(decoded, length));
}

}  // namespace yubin
