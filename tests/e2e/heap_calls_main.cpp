// yubin with a count of the heap calls its run makes, from the end of the process start to
// the end of the run, written to standard error as "heap calls: N" after the run. The C
// library's allocation calls are replaced by a count and a plain arena that never gives
// memory back: a run is short, and the process ends after it. (Linux: the program's own
// definitions of these calls take the place of the C library's, operator new included.)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/process.h"
#include "run/yubin_main.h"

namespace {

bool counting = false;
long calls = 0;

constexpr std::size_t kArenaSize = std::size_t{256} << 20;
constexpr std::size_t kHeader = 16;  // the block's size, kept before it
alignas(16) unsigned char arena[kArenaSize];
std::size_t used = 0;

void* Take(std::size_t size, std::size_t alignment) {
  if (counting) ++calls;
  if (alignment < kHeader) alignment = kHeader;
  std::size_t start = (used + kHeader + alignment - 1) / alignment * alignment;
  if (size > kArenaSize || start > kArenaSize - size) return nullptr;
  used = start + size;
  std::memcpy(arena + start - kHeader, &size, sizeof size);
  return arena + start;
}

std::size_t SizeOf(void* block) {
  std::size_t size = 0;
  std::memcpy(&size, static_cast<unsigned char*>(block) - kHeader, sizeof size);
  return size;
}

}  // namespace

// The C library's own names, which these definitions take the place of.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" {

void* malloc(std::size_t size) { return Take(size, kHeader); }
void free(void*) {}
void* calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return Take(count * size, kHeader);  // the arena's memory is never reused: it is zero
}
void* realloc(void* block, std::size_t size) {
  void* moved = Take(size, kHeader);
  if (moved != nullptr && block != nullptr) {
    std::size_t old = SizeOf(block);
    std::memcpy(moved, block, old < size ? old : size);
  }
  return moved;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return Take(size, alignment); }
void* memalign(std::size_t alignment, std::size_t size) { return Take(size, alignment); }
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  *block = Take(size, alignment);
  return *block != nullptr ? 0 : 12;  // ENOMEM
}
void* valloc(std::size_t size) { return Take(size, 4096); }
void* pvalloc(std::size_t size) { return Take((size + 4095) / 4096 * 4096, 4096); }
std::size_t malloc_usable_size(void* block) { return block != nullptr ? SizeOf(block) : 0; }

}  // extern "C"
// NOLINTEND(readability-identifier-naming)

int main(int argc, char** argv) {
  int status = yubin::platform::RunProcess(argc, argv, [] {
    counting = true;
    yubin::RunYubin();
  });
  counting = false;
  char line[64];
  int size = std::snprintf(line, sizeof line, "heap calls: %ld\n", calls);
  if (size > 0 && ::write(STDERR_FILENO, line, static_cast<std::size_t>(size)) < 0) return 99;
  return status;
}
