#include "platform/posix/typed_names.h"

#include <cstring>
#include <utility>

#include "platform/lead_byte.h"

namespace yubin::platform {
namespace {

std::vector<TypedString>& Kept() {
  static std::vector<TypedString> kept;
  return kept;
}

bool SameSeparating(char a, char b) {
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  return a == b || (separator(a) && separator(b));
}

bool StartsWith(std::string_view text, std::string_view piece) {
  if (piece.empty() || piece.size() > text.size()) return false;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (!SameSeparating(text[i], piece[i])) return false;
  }
  return true;
}

}  // namespace

void KeepTypedStrings(std::vector<TypedString> strings) { Kept() = std::move(strings); }

std::size_t AsTyped(std::string_view dosName, char* out, std::size_t room) {
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < dosName.size()) {
    std::string_view rest = dosName.substr(i);
    const TypedString* longest = nullptr;
    for (const TypedString& kept : Kept()) {
      if (StartsWith(rest, kept.converted) &&
          (longest == nullptr || kept.converted.size() > longest->converted.size())) {
        longest = &kept;
      }
    }
    std::string_view piece;
    std::string_view bytes;
    if (longest != nullptr) {
      piece = longest->converted;
      bytes = longest->typed;
    } else {
      bool pair = IsLeadByte(static_cast<unsigned char>(rest[0])) && rest.size() > 1;
      piece = bytes = rest.substr(0, pair ? 2 : 1);
    }
    if (bytes.size() > room - written) return room + 1;
    std::memcpy(out + written, bytes.data(), bytes.size());
    written += bytes.size();
    i += piece.size();
  }
  return written;
}

}  // namespace yubin::platform
