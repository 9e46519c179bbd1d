// The floor that a full pass of yubin is measured against: the file read in 128 KiB pieces
// into one buffer, and in one pass of the block search the program itself chose, every line
// start that begins with "From " counted. It prints the count, so that a run is seen to
// have read the whole file: what is left above this in a yubin run is the program's own
// work per line and per message.
//   yubin-floor FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/block_search.h"

namespace {

constexpr std::size_t kPiece = std::size_t{128} * 1024;
// Before the piece: up to four bytes of a "From " that the end of the piece before cut
// off, and two before them. After it: the sentinel CR and the 64 bytes the searches load.
constexpr std::size_t kCarry = 6;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: yubin-floor FILE\n", stderr);
    return 2;
  }
  int file = open(argv[1], O_RDONLY);
  if (file < 0) {
    std::perror(argv[1]);
    return 1;
  }
  const yubin::platform::BlockSearch& search = yubin::platform::ChosenBlockSearch();
  std::vector<char> buffer(kCarry + kPiece + 1 + 64, '\0');
  char* piece = buffer.data() + kCarry;
  // The bytes before the piece not yet looked at; the two before them say whether the first
  // begins a line. The file begins one, as a line after a CR LF does.
  std::size_t cut = 0;
  piece[-2] = '\r';
  piece[-1] = '\n';
  unsigned long long found = 0;
  for (;;) {
    ssize_t got = read(file, piece, kPiece);
    if (got < 0) {
      std::perror(argv[1]);
      return 1;
    }
    char* end = piece + got;
    // A "From " that may run into the next piece is looked at with it.
    char* looked = got == 0 ? end : end - (got < 4 ? got : 4);
    *end = '\r';
    const char* first = piece - cut;
    for (const char* at = first - 2; (at = search.findLineStart(at, end, 'F')) < looked;) {
      // A Ctrl-Z stops the search too; the floor counts on past it.
      if (at >= first && std::memcmp(at, "From ", 5) == 0) ++found;
    }
    if (got == 0) break;
    cut = static_cast<std::size_t>(end - looked);
    std::memmove(piece - cut - 2, end - cut - 2, cut + 2);
  }
  close(file);
  std::printf("%llu\n", found);
  return 0;
}
