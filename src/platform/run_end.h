// How every run ends, at the bottom of the layer: EndRun throws RunEnd, which unwinds to the
// run's entry (process.h), and a runtime error stop writes its line in the form below. The
// output buffer stops the run when its own writes fail, so this sits below it and the process.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace yubin::platform {

struct RunEnd {
  int status;
};

#if defined(YUBIN_BARE_HOST)
// A host without unwinding or a heap (DOS) ends the process here, its output written first.
[[noreturn]] void EndRun(int status);
#else
[[noreturn]] inline void EndRun(int status) { throw RunEnd{status}; }
#endif

// "Runtime error NNN at SITE" CR LF, in storage of its own: the line must go out when
// memory is what ran out.
struct RuntimeErrorLine {
  static constexpr std::size_t kMaxSite = 64;
  char bytes[sizeof "Runtime error NNN at " - 1 + kMaxSite + 2];
  std::size_t size = 0;

  RuntimeErrorLine(int number, std::string_view site) {
    Append("Runtime error ");
    bytes[size++] = static_cast<char>('0' + number / 100 % 10);
    bytes[size++] = static_cast<char>('0' + number / 10 % 10);
    bytes[size++] = static_cast<char>('0' + number % 10);
    Append(" at ");
    Append(site.substr(0, kMaxSite));
    Append("\r\n");
  }
  void Append(std::string_view text) {
    std::memcpy(bytes + size, text.data(), text.size());
    size += text.size();
  }
  std::string_view View() const { return std::string_view(bytes, size); }
};

}  // namespace yubin::platform
