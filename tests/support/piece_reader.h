// Bytes that the DOS text reader reads a few at a time, as a pipe may hand them over, so that
// its blocks end wherever a test or a fuzz target needs: at most `piece` bytes a read (0: as
// many as asked for), and the read numbered `failAt` fails with EIO (0: none). One source at
// a time: a new one starts again from its first byte and its first read.
#pragma once

#include <cstddef>
#include <string>

#include "platform/text_file.h"

namespace yubin::test {

// Opens `file` on standard input and puts the reader of `bytes` in its place; returns
// OpenText's result.
int OpenInPieces(platform::TextFile& file, std::string bytes, std::size_t piece,
                 std::size_t failAt = 0);

// While it lives, every text file opened on standard input, as a whole in-process run opens
// its mailbox, reads `bytes` in the same way; afterwards the process's own standard input.
class ServedStandardInput {
 public:
  ServedStandardInput(std::string bytes, std::size_t piece);
  ~ServedStandardInput();
  ServedStandardInput(const ServedStandardInput&) = delete;
  ServedStandardInput& operator=(const ServedStandardInput&) = delete;
};

}  // namespace yubin::test
