#include "platform/screen_text.h"

#include <array>

#include "platform/lead_byte.h"

namespace yubin::platform {
namespace {

// The assigned cells of code page 932's double-byte rows, by JIS row and cell: JIS X 0208
// (rows 1-84), the NEC row 13, the NEC-selected IBM extensions (rows 89-92) and the IBM
// extensions (rows 115-119). The user-defined rows 95-114 hold no character a font is known
// to have, so they show as "?" too.
struct Cells {
  unsigned char firstRow;
  unsigned char lastRow;
  unsigned char firstCell;
  unsigned char lastCell;
};

constexpr std::array<Cells, 29> kAssigned{{
    {1, 1, 1, 94},   {2, 2, 1, 14},    {2, 2, 26, 33},    {2, 2, 42, 48},    {2, 2, 60, 74},
    {2, 2, 82, 89},  {2, 2, 94, 94},   {3, 3, 16, 25},    {3, 3, 33, 58},    {3, 3, 65, 90},
    {4, 4, 1, 83},   {5, 5, 1, 86},    {6, 6, 1, 24},     {6, 6, 33, 56},    {7, 7, 1, 33},
    {7, 7, 49, 81},  {8, 8, 1, 32},    {13, 13, 1, 30},   {13, 13, 32, 54},  {13, 13, 63, 92},
    {16, 46, 1, 94}, {47, 47, 1, 51},  {48, 83, 1, 94},   {84, 84, 1, 6},    {89, 91, 1, 94},
    {92, 92, 1, 78}, {92, 92, 81, 94}, {115, 118, 1, 94}, {119, 119, 1, 12},
}};

bool IsAssigned(int row, int cell) {
  for (const Cells& c : kAssigned) {
    if (row >= c.firstRow && row <= c.lastRow && cell >= c.firstCell && cell <= c.lastCell) {
      return true;
    }
  }
  return false;
}

bool IsSingleByteCharacter(unsigned char byte) {
  return byte < 0x80 || (byte >= 0xa1 && byte <= 0xdf);
}

bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xfc && byte != 0x7f; }

// The output's one stream of characters on its way to the screen.
ScreenCharacters& OutputCharacters() {
  static ScreenCharacters characters;
  return characters;
}

}  // namespace

bool IsDoubleByteCharacter(unsigned char lead, unsigned char trail) {
  if (!IsLeadByte(lead) || !IsTrailByte(trail)) return false;
  int row = (lead <= 0x9f ? lead - 0x81 : lead - 0xc1) * 2 + 1;
  int cell = 0;
  if (trail >= 0x9f) {
    ++row;
    cell = trail - 0x9e;
  } else {
    cell = trail < 0x7f ? trail - 0x3f : trail - 0x40;
  }
  return IsAssigned(row, cell);
}

// A lead byte and the byte after it; returns how many of the two are spent. A pair in the
// form of a double-byte character (a screen would read it as one) shows as "??" when it is
// none; a lead byte before anything else shows as "?" alone, and its follower is read again.
std::size_t ScreenCharacters::TakePair(unsigned char lead, char next, char* out,
                                       std::size_t& count) {
  auto trail = static_cast<unsigned char>(next);
  if (!IsTrailByte(trail)) {
    out[count++] = '?';
    return 0;
  }
  bool character = IsDoubleByteCharacter(lead, trail);
  out[count++] = character ? static_cast<char>(lead) : '?';
  out[count++] = character ? next : '?';
  return 1;
}

std::size_t ScreenCharacters::Take(const char* bytes, std::size_t size, char* out) {
  std::size_t count = 0;
  std::size_t i = 0;
  if (held_ >= 0 && size > 0) {
    i = TakePair(static_cast<unsigned char>(held_), bytes[0], out, count);
    held_ = -1;
  }
  while (i < size) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (IsSingleByteCharacter(byte)) {
      out[count++] = bytes[i++];
    } else if (!IsLeadByte(byte)) {
      out[count++] = '?';
      ++i;
    } else if (i + 1 == size) {
      held_ = byte;
      ++i;
    } else {
      i += 1 + TakePair(byte, bytes[i + 1], out, count);
    }
  }
  return count;
}

std::size_t ScreenCharacters::Finish(char* out) {
  if (held_ < 0) return 0;
  held_ = -1;
  out[0] = '?';
  return 1;
}

int WriteScreenText(const char* bytes, std::size_t size) {
  std::size_t written = 0;
  char chars[kScreenPiece + 1];
  while (written < size) {
    std::size_t piece = size - written < kScreenPiece ? size - written : kScreenPiece;
    std::size_t count = OutputCharacters().Take(bytes + written, piece, chars);
    if (int error = WriteScreenCharacters(chars, count)) return error;
    written += piece;
  }
  return 0;
}

int FinishScreenText() {
  char chars[1];
  return WriteScreenCharacters(chars, OutputCharacters().Finish(chars));
}

}  // namespace yubin::platform
