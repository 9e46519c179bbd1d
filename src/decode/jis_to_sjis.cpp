#include "decode/jis_to_sjis.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace yubin {
namespace {

constexpr unsigned char kEscape = 27;

enum class Mode { kSingleByte, kDoubleByte };

struct EscapeRow {
  char first;
  char second;
  Mode mode;
};

constexpr EscapeRow kEscapes[] = {
    {'$', 'B', Mode::kDoubleByte},
    {'$', '@', Mode::kDoubleByte},
    {'(', 'J', Mode::kSingleByte},
    {'(', 'B', Mode::kSingleByte},
};

// Signed arithmetic on the bytes as read, whatever their values: bytes that are not
// JIS X 0208 go through the same steps, and only the low 8 bits of each result are kept.
void SjisPair(std::int32_t c1, std::int32_t c2, char pair[2]) {
  c2 += (c1 % 2 != 0) ? 31 : 125;
  c1 = (c1 - 33) / 2 + 129;
  if (c2 > 126) c2 += 1;
  if (c1 > 159) c1 += 64;
  pair[0] = static_cast<char>(c1 & 0xff);
  pair[1] = static_cast<char>(c2 & 0xff);
}

}  // namespace

std::size_t JisToSjisInto(std::string_view text, char* out, std::size_t capacity) {
  Mode mode = Mode::kSingleByte;
  const char* in = text.data();
  std::size_t length = text.size();
  std::size_t at = 0;
  std::size_t written = 0;
  auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };

  while (at < length && written < capacity) {
    if (byteAt(at) == kEscape) {
      ++at;
      if (at + 1 < length) {
        for (const EscapeRow& row : kEscapes) {
          if (in[at] == row.first && in[at + 1] == row.second) {
            mode = row.mode;
            at += 2;
            break;
          }
        }
      }
    }
    if (at >= length) break;
    // A second ESC waits for the next round, so escapes in a row are each recognised and
    // an ESC never lands in the result or in a pair.
    if (byteAt(at) == kEscape) continue;
    if (mode == Mode::kSingleByte) {
      // Every byte up to the next ESC stands for itself, so the run goes over whole rather
      // than byte by byte. JisToSjis.AgreesWithThePlainReadingInPlaceAndCut holds it to the
      // plain reading.
      const void* escape = std::memchr(in + at, kEscape, length - at);
      std::size_t stop = escape != nullptr
                             ? static_cast<std::size_t>(static_cast<const char*>(escape) - in)
                             : length;
      // Bytes past the capacity are dropped, as a text drops them.
      std::size_t count = std::min(stop - at, capacity - written);
      if (out + written != in + at) std::memmove(out + written, in + at, count);
      written += count;
      at = stop;
    } else {
      // A first byte that ends the text has no partner; it is dropped rather than paired
      // with whatever lies beyond the text.
      if (at + 1 >= length) break;
      char pair[2];
      SjisPair(byteAt(at), byteAt(at + 1), pair);
      out[written++] = pair[0];
      if (written < capacity) out[written++] = pair[1];
      at += 2;
    }
  }
  return written;
}

}  // namespace yubin
