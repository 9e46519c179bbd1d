#include "platform/posix/start_room.h"

#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace yubin::platform {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kNoRoomIsEnough = static_cast<std::size_t>(-1) / 2;
// Some times the deepest a run goes, a stop with its unwinding included.
constexpr std::size_t kRunDepth = std::size_t{64} * 1024;
// What a runtime error stop needs below the start's frame: the line and the unwinding.
constexpr std::size_t kStopDepth = std::size_t{16} * 1024;

// Where the C library looks for its archive and its locale folders; with LOCPATH set it
// reads the folders LOCPATH names only.
constexpr const char* kLocaleArchive = "/usr/lib/locale/locale-archive";
constexpr std::string_view kLocaleFolders = "/usr/lib/locale";

// The locale name the environment gives the character set, as the C library chooses it.
std::string_view LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

// The name with its character set written as the C library looks for it too: letters and
// digits only, in lower case ("ja_JP.UTF-8" as "ja_JP.utf8").
std::string NormalizedName(std::string_view name) {
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::string(name);
  std::size_t end = name.find('@', dot);
  std::string normal(name.substr(0, dot + 1));
  for (char c : name.substr(dot + 1, end == std::string_view::npos ? end : end - dot - 1)) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) normal += c;
  }
  if (end != std::string_view::npos) normal += name.substr(end);
  return normal;
}

// True when one of the locale folders holds the character set of `name`.
bool HasLocaleFolder(std::string_view folders, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return false;
  while (!folders.empty()) {
    std::size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    for (const std::string& form : {std::string(name), NormalizedName(name)}) {
      std::string path = std::string(folder) + "/" + form + "/LC_CTYPE";
      struct stat info {};
      if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return true;
    }
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
  }
  return false;
}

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
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the auxiliary vector holds it as a number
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
  bool onlyFolders = path != nullptr && *path != '\0';
  if (HasLocaleFolder(onlyFolders ? std::string_view(path) : kLocaleFolders, LocaleName())) {
    return kNoRoomIsEnough;
  }
  struct stat archive {};
  if (onlyFolders || ::stat(kLocaleArchive, &archive) != 0) return kLoadRoom;
  return static_cast<std::size_t>(archive.st_size) + kLoadRoom;
}

bool ReserveStack() {
  if (!RoomFor(kStopDepth)) return false;
  TouchStack<kStopDepth>();
  if (!RoomFor(kRunDepth)) return false;
  TouchStack<kRunDepth>();
  return true;
}

}  // namespace yubin::platform
