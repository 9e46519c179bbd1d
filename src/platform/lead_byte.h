// The first byte of a double-byte character in code page 932, as MS-DOS's double-byte
// table names them: 0x81-0x9F and 0xE0-0xFC. The one test of where such a character
// begins, for the letter case of the environment lookup and of file names, and for the
// characters at a screen.
#pragma once

namespace yubin::platform {

constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

}  // namespace yubin::platform
