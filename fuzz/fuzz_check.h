// What the fuzz targets share: a property check that aborts with a message (libFuzzer then
// keeps the input as a crash), and the line-end rule of everything the program writes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace yubin::fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property violated: %s\n", file, line, what);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::yubin::fuzz::Fail(#condition, __FILE__, __LINE__))

inline bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Every line ends in CR LF and no CR or LF stands anywhere else.
inline bool AllLinesEndInCrLf(std::string_view out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' && (i + 1 >= out.size() || out[i + 1] != '\n')) return false;
    if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r')) return false;
  }
  return out.empty() || EndsWith(out, "\r\n");
}

}  // namespace yubin::fuzz
