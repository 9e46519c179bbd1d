#include "platform/posix/start_room.h"

#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace yubin::platform {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kLocaleFilesRoom = std::size_t{2} * 1024 * 1024;
// Some times the deepest a run goes, a stop with its unwinding included.
constexpr std::size_t kRunDepth = std::size_t{64} * 1024;
// What a runtime error stop needs below the start's frame: the line and the unwinding.
constexpr std::size_t kStopDepth = std::size_t{16} * 1024;

// Where the C library looks for its archive; with LOCPATH set it reads locale folders only.
constexpr const char* kLocaleArchive = "/usr/lib/locale/locale-archive";

// Writes a byte in every page of a frame `Depth` deep, from the top down, so that the
// kernel grows the stack to hold it.
template <std::size_t Depth>
[[gnu::noinline]] void TouchStack() {
  [[maybe_unused]] volatile char frame[Depth];
  for (std::size_t at = Depth; at > 0; at -= at >= kPage ? kPage : at) frame[at - 1] = 0;
}

// True when the stack limit leaves `depth` more below the current frame. The stack holds the
// arguments and the environment above it, up to the program's own name at the very top.
bool StackLimitLeaves(std::size_t depth) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  const char* name = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (name == nullptr) return true;
  char here = 0;
  auto top = reinterpret_cast<std::uintptr_t>(name) + std::strlen(name) + kPage;
  auto used = static_cast<std::size_t>(top - reinterpret_cast<std::uintptr_t>(&here));
  return used + depth <= limit.rlim_cur;
}

// The stack counts against the address-space limit only; the data limit, which a writable
// mapping counts against too, does not hold it.
bool MapFails(std::size_t bytes, int protection) {
  void* room =
      ::mmap(nullptr, bytes, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return true;
  ::munmap(room, bytes);
  return false;
}

bool RoomFor(std::size_t depth) { return StackLimitLeaves(depth) && !MapFails(depth, PROT_NONE); }

}  // namespace

bool RoomIsShort(std::size_t bytes) { return MapFails(bytes, PROT_READ | PROT_WRITE); }

std::size_t LocaleLoadRoom() {
  const char* path = std::getenv("LOCPATH");
  struct stat archive {};
  if ((path != nullptr && *path != '\0') || ::stat(kLocaleArchive, &archive) != 0) {
    return kLocaleFilesRoom;
  }
  return static_cast<std::size_t>(archive.st_size) + kLocaleFilesRoom;
}

bool ReserveStack() {
  if (!RoomFor(kStopDepth)) return false;
  TouchStack<kStopDepth>();
  if (!RoomFor(kRunDepth)) return false;
  TouchStack<kRunDepth>();
  return true;
}

}  // namespace yubin::platform
