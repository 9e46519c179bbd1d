// The few functions of the C library that the compiled code calls, for a program that has
// no C library: the block copies and fills run as the string instructions of the 386 (the
// direction flag is clear, as the start left it), the rest as plain loops.
#include <cstddef>

// The C library's own names. NOLINTBEGIN(readability-identifier-naming)
extern "C" {

void* memcpy(void* to, const void* from, std::size_t count) {
  void* result = to;
  asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
  return result;
}

void* memmove(void* to, const void* from, std::size_t count) {
  if (to <= from || static_cast<const char*>(from) + count <= static_cast<char*>(to)) {
    return memcpy(to, from, count);
  }
  // Overlapping with the target above: copied from the last byte down.
  char* last = static_cast<char*>(to) + count - 1;
  const char* source = static_cast<const char*>(from) + count - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(last), "+S"(source), "+c"(count) : : "memory");
  return to;
}

void* memset(void* to, int value, std::size_t count) {
  void* result = to;
  asm volatile("rep stosb" : "+D"(to), "+c"(count) : "a"(value) : "memory");
  return result;
}

// The search that passes over every byte of the mailbox: one scan instruction.
void* memchr(const void* from, int value, std::size_t count) {
  if (count == 0) return nullptr;
  const char* at = static_cast<const char*>(from);
  bool found = false;
  asm volatile("repne scasb\n\tsete %0"
               : "=qm"(found), "+D"(at), "+c"(count)
               : "a"(value)
               : "memory", "cc");
  return found ? const_cast<char*>(at - 1) : nullptr;
}

int memcmp(const void* first, const void* second, std::size_t count) {
  const auto* a = static_cast<const unsigned char*>(first);
  const auto* b = static_cast<const unsigned char*>(second);
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

std::size_t strlen(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

}  // extern "C"
// NOLINTEND(readability-identifier-naming)
