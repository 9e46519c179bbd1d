/*
 * Feeds a text file from bytes held in memory, through one process-wide source that both entry
 * points refill and ReadPiece drains.
 */
#include "support/piece_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace yubin::test {
namespace {

struct PieceSource {
  std::string bytes;
  std::size_t at = 0;
  std::size_t piece = 0;
  std::size_t failAt = 0;
  std::size_t reads = 0;
};

PieceSource& Source() {
  static PieceSource source;
  return source;
}

void SetSource(std::string bytes, std::size_t piece, std::size_t failAt) {
  Source() = PieceSource{std::move(bytes), 0, piece, failAt, 0};
}

int ReadPiece(platform::FileHandle, char* buffer, std::size_t size, std::size_t& got) {
  PieceSource& source = Source();
  got = 0;
  // Counting before comparing makes failAt 1 the first read, while 0 never matches. A failed read
  // takes no bytes, so the next one goes on from the same place.
  if (++source.reads == source.failAt) return EIO;
  got = std::min(size, source.bytes.size() - source.at);
  // Ten bytes with piece 4 arrive as 4, 4 and 2; after that each read succeeds with 0 bytes.
  if (source.piece != 0) got = std::min(got, source.piece);
  std::memcpy(buffer, source.bytes.data() + source.at, got);
  source.at += got;
  return 0;
}

}  // namespace

int OpenInPieces(platform::TextFile& file, std::string bytes, std::size_t piece,
                 std::size_t failAt) {
  SetSource(std::move(bytes), piece, failAt);
  int error = platform::OpenText(file, "");
  file.read = ReadPiece;
  return error;
}

ServedStandardInput::ServedStandardInput(std::string bytes, std::size_t piece) {
  SetSource(std::move(bytes), piece, 0);
  platform::ReadStandardInputWith(ReadPiece);
}

ServedStandardInput::~ServedStandardInput() { platform::ReadStandardInputWith(nullptr); }

}  // namespace yubin::test
