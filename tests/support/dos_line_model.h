// The DOS line rules written as plainly as possible, one byte at a time: CR ends a line and
// an LF right after it is skipped, Ctrl-Z or the physical end ends the file, a line keeps
// its first 255 bytes. The reader's tests and the fuzz targets compare the reader and its
// users with it; random texts full of the bytes those rules are about go with it.
#pragma once

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace yubin::test {

using Lines = std::vector<std::string>;

inline Lines ModelLines(std::string_view bytes) {
  std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  Lines lines;
  std::size_t at = 0;
  while (at < end) {
    std::string line;
    for (; at < end && bytes[at] != '\r'; ++at) {
      if (line.size() < 255) line += bytes[at];
    }
    if (at < end && ++at < end && bytes[at] == '\n') ++at;
    lines.push_back(line);
  }
  return lines;
}

// About `size` bytes of CRs, CR LFs, lone LFs, lines longer than 255 bytes, and now and
// then a Ctrl-Z (one in `ctrlZOneIn` tries).
inline std::string RandomDosText(std::mt19937& random, std::size_t size, unsigned ctrlZOneIn) {
  std::string bytes;
  while (bytes.size() < size) {
    switch (random() % 9) {
      case 0:
        bytes += '\r';
        break;
      case 1:
        bytes += "\r\n";
        break;
      case 2:
        bytes += '\n';
        break;
      case 3:
        bytes += "\r\r\n\n";
        break;
      case 4:
        bytes.append(random() % 600, 'L');
        break;
      case 5:
        bytes.append(random() % ctrlZOneIn == 0 ? 1 : 0, '\x1a');
        break;
      default:
        bytes.append(random() % 80, static_cast<char>('a' + random() % 26));
    }
  }
  return bytes;
}

// Random text rich in what decides a line start: CR, CR LF, lone LF, the byte F after each.
inline std::string LineStartNoise(std::mt19937& random, std::size_t size) {
  static const char* const kPieces[] = {"\r",  "\r\n",    "\n",      "F",  "Fx",    "\rF", "\r\nF",
                                        "\nF", "\r\n\nF", "\r\r\nF", "ab", "From ", "\x1a"};
  std::string bytes;
  while (bytes.size() < size) {
    std::size_t pick = random() % std::size(kPieces);
    if (pick == std::size(kPieces) - 1 && random() % 30 != 0) continue;  // Ctrl-Z now and then
    if (random() % 50 == 0) bytes.append(300 + random() % 300, 'L');     // lines past 255
    bytes += kPieces[pick];
  }
  return bytes;
}

}  // namespace yubin::test
