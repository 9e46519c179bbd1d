// BoundedString<N>: a byte string of 0..N bytes in fixed storage. Every assignment and
// append keeps the first N bytes of its result and drops the rest without a word, so no
// text operation ever fails for length. Positions given to At/Set count from 1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace yubin {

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
    // Through a pointer held here: a byte stored through the member could be its own
    // length_, so the member's form reads length_ again for every byte, and every decoded
    // subject and list line is appended to byte by byte. BoundedString.TakesAPieceOfItself
    // holds it to the member's form.
    char* to = bytes_.data() + length_;
    for (std::size_t i = 0; i < count; ++i) to[i] = text[i];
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
