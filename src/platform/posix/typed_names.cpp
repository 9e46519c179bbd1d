/*
 * Stores the start's converted strings with their typed forms, from which a DOS name is later
 * rebuilt piece by piece.
 */
#include "platform/posix/typed_names.h"

#include <cstring>
#include <utility>

namespace yubin::platform {

void KeepTypedStrings(std::vector<TypedString<char>> strings) {
  KeptTypedStrings<char>() = std::move(strings);
}

std::size_t AsTyped(std::string_view dosName, char* out, std::size_t room) {
  std::size_t written = 0;
  auto write = [&](std::string_view piece) {
    // `written` never exceeds `room`, so the subtraction cannot wrap: with room 8 and 6 written, a
    // 3-byte piece is refused uncopied.
    if (piece.size() > room - written) return false;
    std::memcpy(out + written, piece.data(), piece.size());
    written += piece.size();
    return true;
  };
  return EachTypedPiece<char>(dosName, write, write) ? written : room + 1;
}

}  // namespace yubin::platform
