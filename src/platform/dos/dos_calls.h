// The DOS calls the host makes, through interrupt 0x21, and the copy out of another segment
// (the environment block). The program runs in one segment: every pointer is an offset in
// it, which is what DS:DX and ES:DI hold for DOS.
#pragma once

#include <cstdint>

namespace yubin::platform::dos {

struct Registers {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
};

// Calls DOS; true when it reports a failure (the carry flag), the error number then in ax.
inline bool Call(Registers& r) {
  std::uint8_t failed = 0;
  asm volatile("int $0x21\n\tsetc %0"
               : "=qm"(failed), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
               :
               : "memory", "cc");
  return failed != 0;
}

inline std::uint16_t Offset(const void* address) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(address));
}

// Function 0x4C: ends the process with `status`, its open files closed by DOS.
[[noreturn]] inline void Terminate(int status) {
  asm volatile("int $0x21" : : "a"(0x4C00 | (status & 0xFF)) : "memory");
  __builtin_unreachable();
}

// Copies `count` bytes from `segment`:`offset` to `to` in the program's own segment.
inline void CopyFromSegment(std::uint16_t segment, std::uint32_t offset, char* to,
                            std::uint32_t count) {
  asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\trep movsb\n\tpopw %%ds"
               : "+S"(offset), "+D"(to), "+c"(count)
               : "r"(segment)
               : "memory");
}

}  // namespace yubin::platform::dos
