#include "netconf/env_lookup.h"

#include <array>
#include <cstddef>

#include "platform/lead_byte.h"
#include "platform/process.h"

namespace yubin {
namespace {

constexpr std::size_t kMaxKeyName = 31;

// The search key: up to 31 bytes of the name, then "=". A double-byte character keeps its
// second byte as it is, so a trail byte in a-z is never raised; a lead byte in the last
// place goes in alone.
struct SearchKey {
  std::array<char, kMaxKeyName + 1> bytes{};
  std::size_t length = 0;

  std::string_view View() const { return std::string_view(bytes.data(), length); }
};

SearchKey BuildKey(std::string_view name) {
  std::size_t n = name.size() < kMaxKeyName ? name.size() : kMaxKeyName;
  SearchKey key;
  std::size_t i = 0;
  while (i < n) {
    unsigned char byte = static_cast<unsigned char>(name[i]);
    if (platform::IsLeadByte(byte)) {
      key.bytes[key.length++] = name[i++];
      if (i < n) key.bytes[key.length++] = name[i++];
    } else {
      if (byte >= 'a' && byte <= 'z') byte = static_cast<unsigned char>(byte - 32);
      key.bytes[key.length++] = static_cast<char>(byte);
      ++i;
    }
  }
  key.bytes[key.length++] = '=';
  return key;
}

}  // namespace

Text GetEnvValue(std::string_view name) {
  return GetEnvValue(name, platform::EnvironmentStrings());
}

Text GetEnvValue(std::string_view name, const char* const* environment) {
  SearchKey key = BuildKey(name);
  for (const char* const* entry = environment; *entry != nullptr; ++entry) {
    // Under DOS the strings are NUL-terminated in one block that an empty string ends, so a
    // string counts up to its first NUL and an empty one ends the walk.
    std::string_view text(*entry);
    if (text.empty()) break;
    if (text.starts_with(key.View())) return Text(text.substr(key.length));
  }
  return Text();
}

}  // namespace yubin
