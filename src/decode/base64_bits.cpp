#include "decode/base64_bits.h"

#include <array>

#include "platform/process.h"
#include "platform/std_output.h"
#include "text/text_ops.h"

namespace yubin {
namespace {

constexpr int kBitCount = 8;

void CheckBitValue(std::int32_t value, std::string_view site) {
  if (value < 0 || value > 255) platform::RuntimeErrorStop(201, site);
}

// Past 8 either way nothing is left to copy; the clamp keeps the shifts below defined for
// any count.
std::int32_t ClampCount(std::int32_t count) {
  return count > kBitCount ? kBitCount : count < -kBitCount ? -kBitCount : count;
}

// Target position t takes source position t + offset where that lies within 1..8: on a
// checked value, that copy and the read-back come to a plain shift, done as one since every
// subject of a mailbox passes through here.
std::int32_t MoveBits(std::int32_t value, std::int32_t offset) {
  return offset >= 0 ? (value << offset) & 0xff : value >> -offset;
}

// Unsigned 8-bit, so the position 0 of a byte missing from the alphabet wraps to 255.
std::uint8_t CharacterValue(char c) {
  // FindText of the character alone in the alphabet, answered from a table: the first
  // position of each byte, minus 1; 0 - 1 for the bytes that are not there.
  static constexpr std::array<std::uint8_t, 256> kPositionLessOne = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(255);
    for (std::size_t k = Base64Alphabet.size(); k-- > 0;) {
      table[static_cast<unsigned char>(Base64Alphabet[k])] = static_cast<std::uint8_t>(k);
    }
    return table;
  }();
  if (c == '=') return 0;
  return kPositionLessOne[static_cast<unsigned char>(c)];
}

}  // namespace

BitString ByteToBits(std::uint8_t value) {
  BitString bits;
  for (int k = 1; k <= kBitCount; ++k)
    bits.Append(((value >> (kBitCount - k)) & 1) != 0 ? '1' : '0');
  return bits;
}

std::uint16_t BitWeight(std::uint16_t position) {
  if (position < 1 || position > kBitCount) return 0;
  return static_cast<std::uint16_t>(1u << (kBitCount - position));
}

std::int32_t ShiftLeftBits(std::int32_t value, std::int32_t count) {
  CheckBitValue(value, "ShiftLeftBits");
  return MoveBits(value, ClampCount(count));
}

std::int32_t ShiftRightBits(std::int32_t value, std::int32_t count) {
  CheckBitValue(value, "ShiftRightBits");
  return MoveBits(value, -ClampCount(count));
}

// The position-by-position "or" of the two bit strings, read back, is the bitwise or.
std::int32_t OrBits(std::int32_t first, std::int32_t second) {
  CheckBitValue(first, "OrBits");
  CheckBitValue(second, "OrBits");
  return first | second;
}

Text DecodeBase64Quantum(std::string_view group) {
  char c[4];
  for (std::size_t k = 0; k < 4; ++k) c[k] = k < group.size() ? group[k] : '\0';

  int length = 3;
  if (c[3] == '=') length = c[2] == '=' ? 1 : 2;

  std::int32_t d[4];
  for (std::size_t k = 0; k < 4; ++k) d[k] = CharacterValue(c[k]);

  Text bytes;
  bytes.Append(static_cast<char>(OrBits(ShiftLeftBits(d[0], 2), ShiftRightBits(d[1], 4))));
  if (length >= 2) {
    bytes.Append(static_cast<char>(OrBits(ShiftLeftBits(d[1], 4), ShiftRightBits(d[2], 2))));
  }
  if (length == 3) bytes.Append(static_cast<char>(OrBits(ShiftLeftBits(d[2], 6), d[3])));
  return bytes;
}

Text DecodeBase64Text(std::string_view text) {
  Text result;
  std::size_t remaining = text.size();
  std::size_t next = 0;
  while (remaining != 0) {
    if (remaining < 4) {
      // The message stands alone, without the program name; the groups decoded so far
      // are dropped, and what the listing wrote before stays.
      platform::WriteOut("MIME Decode ERROR\r\n");
      platform::CheckOut("DecodeBase64Text");
      platform::EndRun(1);
    }
    result.Append(DecodeBase64Quantum(text.substr(next, 4)));
    next += 4;
    remaining -= 4;
  }
  return result;
}

}  // namespace yubin
