/*
 * Checks IsLeadByte for all 256 byte values against ranges written out independently.
 */
#include "platform/lead_byte.h"

#include <gtest/gtest.h>

#include <ios>

namespace yubin::platform {
namespace {

TEST(IsLeadByte, HoldsExactlyForTheTwoLeadRanges) {
  // An unsigned char counter would wrap after 0xFF and never end.
  for (int b = 0; b <= 0xFF; ++b) {
    bool expected = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(b)), expected) << std::hex << b;
  }
}

}  // namespace
}  // namespace yubin::platform
