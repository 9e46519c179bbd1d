// Standard output at a screen. The output is Shift_JIS; a terminal or console that reads
// another character set is given the same characters in its own. The host decides once, at
// the process's start, whether standard output is such a screen (StartScreenText); each
// flush of the output buffer then goes through WriteScreenText instead of being written as
// bytes. Everywhere else the bytes go out unchanged.
//
// Which bytes are characters is decided here, the same on every host, so every system shows
// the same "?"s: ASCII, the half-width katakana 0xA1-0xDF, and the double-byte characters of
// code page 932 (JIS X 0208, the NEC row 13, the NEC-selected and the IBM extensions). Every
// other byte (half a character left by a column cut, a lone lead byte, 0x80, 0xA0,
// 0xFD-0xFF, an unassigned or user-defined pair) shows as one "?" per byte, so the columns
// keep their width.
#pragma once

#include <cstddef>

namespace yubin::platform {

// True when the pair is a double-byte character of code page 932.
bool IsDoubleByteCharacter(unsigned char lead, unsigned char trail);

// Rewrites Shift_JIS pieces into characters only. A lead byte at the end of a piece may be
// the first half of a character whose second half comes with the next piece: it is held
// until then, or until Finish, where it shows as "?".
class ScreenCharacters {
 public:
  // Writes the characters of bytes[0..size) to `out`, which has room for size + 1 bytes;
  // returns how many it wrote.
  std::size_t Take(const char* bytes, std::size_t size, char* out);
  // Writes "?" for a held lead byte to `out` (room for 1); returns 0 or 1.
  std::size_t Finish(char* out);

 private:
  // Returns how many bytes after the lead byte it spent (0 or 1).
  static std::size_t TakePair(unsigned char lead, char next, char* out, std::size_t& count);
  int held_ = -1;  // the held lead byte, or -1
};

// The host's part (posix/screen_text.cpp, windows/screen_text.cpp).
// Looks once whether standard output is a screen whose character set is not Shift_JIS.
void StartScreenText();
bool ScreenTextOn();
// Writes characters that ScreenCharacters let through, at most kScreenPiece + 1, to the
// screen in its own set. Returns 0 or the error number of the failed write.
inline constexpr std::size_t kScreenPiece = 4096;
int WriteScreenCharacters(const char* chars, std::size_t size);

// Converts bytes[0..size) and writes them to the screen. Returns 0 or the error number of
// the failed write.
int WriteScreenText(const char* bytes, std::size_t size);
// Shows a held lead byte as "?" at the end of the output. Returns 0 or the error number.
int FinishScreenText();

}  // namespace yubin::platform
