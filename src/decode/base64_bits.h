// Base64 decoding of an encoded word's text, with every bit operation carried out on bit
// strings: a byte written as eight "0"/"1" characters (ByteToBits), moved or combined
// position by position, and read back by adding up the weights (BitWeight) of its "1"s.
// A text whose length is no multiple of four stops the run with "MIME Decode ERROR" and
// status 1; a value outside 0..255 given to a bit operation is runtime error 201.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/bounded_string.h"

namespace yubin {

using BitString = BoundedString<8>;

// Named as published. NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr std::string_view Base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Character k is "1" when the bit of weight 2 to the power 8 - k is set.
constexpr BitString ByteToBits(std::uint8_t value) {
  BitString bits;
  for (int k = 1; k <= 8; ++k) bits.Append(((value >> (8 - k)) & 1) != 0 ? '1' : '0');
  return bits;
}

// 128 for position 1 down to 1 for position 8; 0 for any other position.
constexpr std::uint16_t BitWeight(std::uint16_t position) {
  if (position < 1 || position > 8) return 0;
  return static_cast<std::uint16_t>(1u << (8 - position));
}

// Target position t takes source position t + count (left) or t - count (right) where that
// lies within 1..8 and keeps "0" otherwise: so a count of 8 or more gives 0, and a negative
// count shifts the other way.
std::int32_t ShiftLeftBits(std::int32_t value, std::int32_t count);
std::int32_t ShiftRightBits(std::int32_t value, std::int32_t count);
std::int32_t OrBits(std::int32_t first, std::int32_t second);

// One to three bytes from the first four characters of `group`. "=" counts 0, a byte
// outside the alphabet 255 with all its bits; a group shorter than four reads its missing
// characters as outside the alphabet.
Text DecodeBase64Quantum(std::string_view group);
Text DecodeBase64Text(std::string_view text);

}  // namespace yubin
