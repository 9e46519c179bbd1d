// DOS text files, read line by line: a line ends at CR and an LF right after the CR is
// skipped (an LF anywhere else is a byte of the line); Ctrl-Z or the physical end ends the
// file; a line keeps its first 255 bytes and the rest up to its CR is skipped; reading at
// the end gives an empty line; the empty name is standard input. The file is read in large
// blocks, so a line of any length costs one pass and no memory. The block is part of the
// TextFile itself, which the run keeps in storage of its own, never on the heap.
// Every call returns 0 or an error number (the system's, or 103/104 for a file not open).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/block_search.h"
#include "platform/exit_status.h"
#include "platform/host_files.h"

namespace yubin::platform {

inline constexpr std::size_t kMaxLine = 255;
// A host short of memory sets its own size (DOS: the whole program shares one 64 KiB segment).
#if defined(YUBIN_TEXT_BLOCK_SIZE)
inline constexpr std::size_t kTextBlockSize = YUBIN_TEXT_BLOCK_SIZE;
#else
inline constexpr std::size_t kTextBlockSize = std::size_t{128} * 1024;
#endif
// The bytes read, then the sentinel CR after them, then room for the 64 bytes that the
// searches may load from the sentinel or just before it.
inline constexpr std::size_t kTextBlockStorage = kTextBlockSize + 64;

using ReadFunction = int (*)(FileHandle handle, char* buffer, std::size_t size, std::size_t& got);

struct TextFile {
  FileHandle handle = kNoFile;
  char block[kTextBlockStorage];  // left unset: FillBlock writes what is read
  const char* next = nullptr;     // unread bytes of the block: next..end, up to a Ctrl-Z
  const char* end = nullptr;
  bool sourceDone = false;  // the physical end or a Ctrl-Z was met: no byte follows `end`
  bool lfPending = false;   // the last line ended at a CR, so an LF that follows is skipped
  std::array<char, kMaxLine> held{};         // a line that runs across two blocks
  ReadFunction read = ReadFromFile;          // tests put a failing reader here
  BlockSearch search = ChosenBlockSearch();  // tests put each form here
};

int OpenText(TextFile& file, std::string_view name);
int TextAtEnd(TextFile& file, bool& atEnd);
// `line` is a view of at most 255 bytes, valid until the next call on the same file.
int ReadTextLine(TextFile& file, std::string_view& line);
int CloseText(TextFile& file);
// Passes over whole lines, as ReadTextLine would read them, up to the next line whose first
// byte is `first` (an empty line has none), or to the end of the file (or to a Ctrl-Z,
// which the next call meets as the end). Called at the start of a line, which is where every
// call above leaves the file.
int SkipToLineBeginningWith(TextFile& file, char first);

// In-process runs (the fuzz target of the whole run) have a text file opened on standard
// input read through `read` (the test kit's piece reader); nullptr gives back the process's
// own standard input.
void ReadStandardInputWith(ReadFunction read);

}  // namespace yubin::platform
