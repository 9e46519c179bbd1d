// BoundedString<N>: a byte string of 0..N bytes in fixed storage. Every assignment and
// append keeps the first N bytes of its result and drops the rest without a word, so no
// text operation ever fails for length. Positions given to At/Set count from 1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace yubin {

// The word of MoveBytes's pieces of 16 to 32 bytes, loaded and stored as one.
struct TwoWords {
  std::uint64_t first;
  std::uint64_t second;
};

// The first and the last word of a piece of one to two words, both loaded before either is
// stored.
template <typename Word>
void MoveEnds(char* to, const char* from, std::size_t count) {
  Word head;
  Word tail;
  std::memcpy(&head, from, sizeof(Word));
  std::memcpy(&tail, from + count - sizeof(Word), sizeof(Word));
  std::memcpy(to, &head, sizeof(Word));
  std::memcpy(to + count - sizeof(Word), &tail, sizeof(Word));
}

// Out of line, so that the compiler makes no inline string move of it either, and sees no
// read past a piece that is never this long where MoveBytes is inlined.
[[gnu::noinline]] inline void MoveLong(char* to, const char* from, std::size_t count) {
  std::memmove(to, from, count);
}

// Copies `count` bytes as std::memmove does. Most appends are a few bytes long: a date
// piece, a sender, a word of a subject. Where the compiler makes the byte loop into an
// inline string move, that move costs more to start than the bytes cost to copy; two loads
// of a word each, from both ends of the piece, and then the two stores copy any piece of up
// to four words without a loop or a call, and, since both loads come first, a piece of the
// text itself too. MoveBytes.LeavesWhatMemmoveLeavesAtEveryLengthAndOverlap holds it to
// std::memmove, and BoundedString.AppendsPiecesOfItselfAndOthersUpToItsCapacity the appends
// to a copy of each piece.
// A host whose own words are narrower than these (DOS, 16 bits) gains nothing by them, and
// one call of std::memmove keeps its code small.
inline void MoveBytes(char* to, const char* from, std::size_t count) {
  if constexpr (sizeof(std::size_t) < sizeof(std::uint64_t)) {
    std::memmove(to, from, count);
  } else if (count > 32) {
    MoveLong(to, from, count);
  } else if (count >= 16) {
    MoveEnds<TwoWords>(to, from, count);
  } else if (count >= 8) {
    MoveEnds<std::uint64_t>(to, from, count);
  } else if (count >= 4) {
    MoveEnds<std::uint32_t>(to, from, count);
  } else if (count >= 2) {
    MoveEnds<std::uint16_t>(to, from, count);
  } else if (count == 1) {
    *to = *from;
  }
}

template <std::size_t N>
class BoundedString {
  static_assert(N >= 1 && N <= 255, "a bounded string holds 1 to 255 bytes");

 public:
  static constexpr std::size_t kCapacity = N;

  constexpr BoundedString() = default;
  // Implicit, as the assignments are: any view or other text makes a text, cut to N bytes.
  constexpr BoundedString(std::string_view text) { Assign(text); }
  template <std::size_t M>
  constexpr BoundedString(const BoundedString<M>& other) {
    Assign(other.View());
  }

  constexpr BoundedString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  template <std::size_t M>
  constexpr BoundedString& operator=(const BoundedString<M>& other) {
    Assign(other.View());
    return *this;
  }

  constexpr void Assign(std::string_view text) {
    length_ = 0;
    Append(text);
  }

  constexpr void Append(std::string_view text) {
    std::size_t room = N - length_;
    std::size_t count = text.size() < room ? text.size() : room;
    char* to = bytes_.data() + length_;
    if (std::is_constant_evaluated()) {
      for (std::size_t i = 0; i < count; ++i) to[i] = text[i];
    } else {
      MoveBytes(to, text.data(), count);
    }
    length_ = static_cast<std::uint8_t>(length_ + count);
  }

  constexpr void Append(char byte) { Append(std::string_view(&byte, 1)); }
  constexpr void Clear() { length_ = 0; }

  constexpr std::string_view View() const { return std::string_view(bytes_.data(), length_); }
  // Implicit too, so that every text operation that reads takes a text as a view.
  constexpr operator std::string_view() const { return View(); }

  constexpr std::size_t Length() const { return length_; }
  constexpr bool Empty() const { return length_ == 0; }

  // Byte at a position counted from 1; the caller keeps it within 1..Length().
  constexpr unsigned char At(std::size_t position) const {
    return static_cast<unsigned char>(bytes_[position - 1]);
  }
  constexpr void Set(std::size_t position, char byte) { bytes_[position - 1] = byte; }

  friend constexpr bool operator==(const BoundedString& a, std::string_view b) {
    return a.View() == b;
  }

 private:
  // The bytes past Length() are never read, so a new text leaves them as they come: the
  // decoding makes a new text at each step of each subject, most of them far shorter than
  // the bytes that filling would write. Memcheck (scripts/valgrind.sh) reports a use of one.
  std::array<char, N> bytes_;
  std::uint8_t length_ = 0;
};

// The working text of every operation that the capacity does not name otherwise.
using Text = BoundedString<255>;

}  // namespace yubin
