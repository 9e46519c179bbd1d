#include "text/bounded_string.h"

#include <gtest/gtest.h>

namespace yubin {
namespace {

TEST(BoundedString, KeepsTheFirstBytesOfEveryAssignmentAndAppend) {
  BoundedString<5> text("abcdefgh");
  EXPECT_EQ(text.View(), "abcde");
  text = "xy";
  text.Append("12345");
  EXPECT_EQ(text.View(), "xy123");
  text.Append('z');
  EXPECT_EQ(text.View(), "xy123");
  BoundedString<3> narrower(text);
  EXPECT_EQ(narrower.View(), "xy1");
}

TEST(BoundedString, HoldsAnyByteAndCountsPositionsFromOne) {
  Text text(std::string_view("\0\x82\xa0", 3));
  EXPECT_EQ(text.Length(), 3u);
  EXPECT_EQ(text.At(1), 0u);
  EXPECT_EQ(text.At(2), 0x82u);
  text.Set(3, 'x');
  EXPECT_EQ(text.View(), std::string_view("\0\x82x", 3));
}

TEST(BoundedString, CapacityIs255ForWorkingTexts) {
  Text text(std::string(300, 'a'));
  EXPECT_EQ(text.Length(), 255u);
}

}  // namespace
}  // namespace yubin
