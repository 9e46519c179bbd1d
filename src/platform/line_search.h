// The search of the skip over body lines: the first place after `lineStart` in a read block
// where a line begins with the byte `first` or a Ctrl-Z stands (the end of the text), or
// `end` (the block's sentinel CR) when there is neither. A line begins after a CR, or after
// the LF of a CR LF; `lineStart` begins a line itself. The block may be read up to 63 bytes
// past `end`, bytes that must have been written.
//
// The plain form runs everywhere and is what every other form must return. On x86-64 the
// SSE2 form is the baseline; where the compiler can test the CPU (GCC and Clang, in every
// build but Windows, src/platform/CMakeLists.txt) the AVX2 and AVX-512BW forms are built
// as well, and the widest the CPU runs is chosen once, at the first call of
// ChosenLineSearch.
#pragma once

#include <span>

namespace yubin::platform {

// The end of a DOS text wherever it stands: the searches stop at it, and the reader ends the
// text there.
inline constexpr char kCtrlZ = 26;

using LineSearch = const char* (*)(const char* lineStart, const char* end, char first);

struct LineSearchForm {
  const char* name;
  LineSearch search;
};

// The forms this CPU runs, the plain one first and the chosen one last.
std::span<const LineSearchForm> LineSearchForms();
const LineSearchForm& ChosenLineSearch();

}  // namespace yubin::platform
