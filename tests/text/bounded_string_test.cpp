#include "text/bounded_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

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
  // The explicit length is needed because the literal starts with a zero byte, where a plain C
  // string would end.
  Text text(std::string_view("\0\x82\xa0", 3));
  EXPECT_EQ(text.Length(), 3u);
  EXPECT_EQ(text.At(1), 0u);
  EXPECT_EQ(text.At(2), 0x82u);
  text.Set(3, 'x');
  EXPECT_EQ(text.View(), std::string_view("\0\x82x", 3));
}

// Every length of piece, near each edge of its word steps, moved forwards, backwards and
// over itself at each distance: what std::memmove leaves, byte for byte, and nothing
// outside the piece's place is written.
TEST(MoveBytes, LeavesWhatMemmoveLeavesAtEveryLengthAndOverlap) {
  for (std::size_t count = 0; count <= 40; ++count) {
    for (std::size_t from = 0; from <= 12; ++from) {
      for (std::size_t to = 0; to <= 12; ++to) {
        std::array<char, 64> moved{};
        for (std::size_t i = 0; i < moved.size(); ++i) moved[i] = static_cast<char>('A' + i);
        std::array<char, 64> expected = moved;
        MoveBytes(moved.data() + to, moved.data() + from, count);
        std::memmove(expected.data() + to, expected.data() + from, count);
        ASSERT_EQ(std::string_view(moved.data(), moved.size()),
                  std::string_view(expected.data(), expected.size()))
            << count << " bytes from " << from << " to " << to;
      }
    }
  }
}

// A text takes a piece of itself (the sender column is cut so) or has itself appended.
TEST(BoundedString, TakesAPieceOfItself) {
  Text text("abcdef");
  text = text.View().substr(2);
  EXPECT_EQ(text.View(), "cdef");
  text = text.View().substr(0, 3);
  EXPECT_EQ(text.View(), "cde");
  text.Append(text.View());
  EXPECT_EQ(text.View(), "cdecde");
  // 200 bytes leave room for 55 more, so the append adds only the first 55 a's.
  Text most(std::string(100, 'a') + std::string(100, 'b'));
  most.Append(most.View());
  EXPECT_EQ(most.View(), std::string(100, 'a') + std::string(100, 'b') + std::string(55, 'a'));
}

// Pieces of texts of any length, of other texts and of the text itself, views of it taken
// before a Clear among them: each append keeps what a copy into the first free places, up to
// the capacity, keeps.
TEST(BoundedString, AppendsPiecesOfItselfAndOthersUpToItsCapacity) {
  std::mt19937 random(3);
  for (int round = 0; round < 500; ++round) {
    BoundedString<40> text;
    std::string model;
    for (int step = 0; step < 12; ++step) {
      std::string other(random() % 30, static_cast<char>('a' + random() % 26));
      std::string_view self = text.View();
      std::string_view piece = self.substr(random() % (self.size() + 1));
      std::string pieceBytes(piece);
      switch (random() % 4) {
        case 0:
          text.Append(other);
          model += other;
          break;
        case 1:
          text.Append(piece);
          model += pieceBytes;
          break;
        case 2:
          text.Clear();
          text.Append(piece);
          model = pieceBytes;
          break;
        default:
          text.Append(static_cast<char>('0' + step));
          model += static_cast<char>('0' + step);
      }
      model.resize(std::min<std::size_t>(model.size(), 40));
      ASSERT_EQ(text.View(), model);
    }
  }
}

TEST(BoundedString, CapacityIs255ForWorkingTexts) {
  Text text(std::string(300, 'a'));
  EXPECT_EQ(text.Length(), 255u);
}

}  // namespace
}  // namespace yubin
