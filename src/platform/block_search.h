// The two searches that pass over every byte of a read block, and the one place where the
// processor is chosen: the reader's search for the end of a line, and the skip's search for
// the next line that begins with a byte. A block ends at a sentinel CR (`end`), and the
// searches may read up to 63 bytes past it, bytes that must have been written.
//
// Each search has a form per instruction set, and one row of the table holds both searches
// of one form. The plain form runs everywhere and is what every other form must return.
// Which forms a host builds:
// - Linux and the other POSIX systems on x86-64, with GCC or Clang: plain, SSE2 (the
//   x86-64 baseline), AVX2 and AVX-512BW, the last two built for their instruction sets
//   and run only where the processor has them;
// - Windows, cross-built with mingw-w64: plain and SSE2 (src/platform/CMakeLists.txt);
// - any other: plain, and SSE2 where the compiler targets it.
// The widest form the processor runs is chosen once, at the first call of
// ChosenBlockSearch, and each TextFile holds that row.
#pragma once

#include <span>

namespace yubin::platform {

// The end of a DOS text wherever it stands: the searches stop at it, and the reader ends the
// text there.
inline constexpr char kCtrlZ = 26;

struct BlockSearch {
  const char* name;
  // The first CR or Ctrl-Z at or after `from`, or `end` (the sentinel CR) when there is
  // neither.
  const char* (*findLineEnd)(const char* from, const char* end);
  // The first place after `lineStart` where a line begins with the byte `first` or a Ctrl-Z
  // stands, or `end` when there is neither. A line begins after a CR, or after the LF of a
  // CR LF; `lineStart` begins a line itself.
  const char* (*findLineStart)(const char* lineStart, const char* end, char first);
  bool runs;  // whether this processor runs the form
};

// Every form this build has, the plain one first and the widest last.
std::span<const BlockSearch> BlockSearchForms();
// The widest form the processor runs.
const BlockSearch& ChosenBlockSearch();

}  // namespace yubin::platform
