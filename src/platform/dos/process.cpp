#include "platform/process.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/dos/dos_calls.h"
#include "platform/exit_status.h"
#include "platform/run_end.h"
#include "platform/std_output.h"

namespace yubin::platform {
namespace {

// The program prefix, at the start of the program's own segment.
constexpr std::uintptr_t kEnvironmentSegmentAt = 0x2C;
constexpr std::uintptr_t kCommandTailAt = 0x80;

// Room for the start, in the segment: a command tail holds at most 127 bytes, so at most 64
// words; the environment block is copied in whole with the path after it, or the run ends
// as where memory runs out elsewhere.
constexpr std::size_t kMaxArguments = 64;
constexpr std::size_t kEnvironmentRoom = 2048;
constexpr std::size_t kMaxEnvironmentStrings = 256;

struct Start {
  char tail[128];
  const char* arguments[kMaxArguments];
  char block[kEnvironmentRoom + 1];
  const char* environment[kMaxEnvironmentStrings + 1];
};

Start& TheStart() {
  static Start start;
  return start;
}

// The program prefix lies at offset 0 of the program's own segment, where DS points.
const char* PrefixAt(std::uintptr_t offset) {
  return reinterpret_cast<const char*>(offset);  // NOLINT(performance-no-int-to-ptr)
}

template <class T>
T PrefixField(std::uintptr_t offset) {
  T value;
  std::memcpy(&value, PrefixAt(offset), sizeof value);
  return value;
}

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

// The words of the command tail: split at every byte of value 32 or below, as the
// command line's rules say, each ended by a NUL written over the byte that ended it.
int SplitCommandTail(Start& start) {
  std::size_t length = PrefixField<std::uint8_t>(kCommandTailAt);
  if (length > sizeof start.tail - 1) length = sizeof start.tail - 1;
  std::memcpy(start.tail, PrefixAt(kCommandTailAt + 1), length);
  start.tail[length] = '\0';
  int count = 0;
  for (std::size_t i = 0; i < length;) {
    if (IsSeparator(start.tail[i])) {
      start.tail[i++] = '\0';
      continue;
    }
    start.arguments[count++] = start.tail + i;
    while (i < length && !IsSeparator(start.tail[i])) ++i;
  }
  return count;
}

// The start does not fit the room kept for it: the run ends as where memory runs out elsewhere.
[[noreturn]] void NoRoomForTheStart() { RuntimeErrorStop(kErrorHeapFull, "TakeProcessStart"); }

// The environment block, copied from its segment as far as DOS's record of the block
// (the paragraph count of the memory block before it) reaches: NAME=value strings, each
// ended by a NUL, an empty string, a word, and the program's full path.
std::string_view TakeEnvironment(Start& start) {
  auto segment = PrefixField<std::uint16_t>(kEnvironmentSegmentAt);
  start.environment[0] = nullptr;
  if (segment == 0) return {};
  std::uint16_t paragraphs = 0;
  dos::CopyFromSegment(static_cast<std::uint16_t>(segment - 1), 3,
                       reinterpret_cast<char*>(&paragraphs), sizeof paragraphs);
  std::size_t size = std::size_t{paragraphs} * 16;
  bool whole = size <= kEnvironmentRoom;
  if (!whole) size = kEnvironmentRoom;
  dos::CopyFromSegment(segment, 0, start.block, static_cast<std::uint32_t>(size));
  start.block[size] = '\0';

  std::size_t at = 0;
  std::size_t count = 0;
  while (at < size && start.block[at] != '\0') {
    if (count == kMaxEnvironmentStrings) NoRoomForTheStart();
    start.environment[count++] = start.block + at;
    at += std::strlen(start.block + at) + 1;
  }
  start.environment[count] = nullptr;
  // Past the empty string: the count of strings that follow (1 from DOS 3 on), then the path.
  at += 1;
  if (at + 2 >= size) {
    if (!whole) NoRoomForTheStart();
    return {};
  }
  std::uint16_t following = 0;
  std::memcpy(&following, start.block + at, sizeof following);
  if (following == 0) return {};
  const char* path = start.block + at + 2;
  std::size_t pathLength = std::strlen(path);
  if (path + pathLength == start.block + size && !whole) NoRoomForTheStart();
  return {path, pathLength};
}

bool& Ending() {
  static bool ending = false;
  return ending;
}

}  // namespace

void TakeProcessStart(int /*argc*/, char** /*argv*/) {
  Start& start = TheStart();
  int count = SplitCommandTail(start);
  std::string_view ownPath = TakeEnvironment(start);
  SetProcessStart({count, start.arguments, start.environment, ownPath});
}

// Nothing unwinds on DOS: the run ends here, its output written first. A failure of that
// last write is a stop of its own, which comes back here with nothing left to write.
void EndRun(int status) {
  if (!Ending()) {
    Ending() = true;
    FinishOut();
  }
  dos::Terminate(status);
}

int RunProcess(int argc, char** argv, void (*body)()) {
  TakeProcessStart(argc, argv);
  body();
  EndRun(kStatusNewMail);
}

}  // namespace yubin::platform
