#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/posix/locale_text.h"
#include "platform/posix/system_calls.h"
#include "platform/screen_text.h"

extern char** environ;

namespace yubin::platform {
namespace {

std::string_view OwnExecutablePath(const char* argv0) {
  static char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof path) {
    return std::string_view(path, static_cast<std::size_t>(length));
  }
  return argv0 != nullptr ? std::string_view(argv0) : std::string_view();
}

void CheckStartCall(int result, std::string_view site) {
  if (result < 0) RuntimeErrorStop(errno, site);
}

// A closed standard descriptor would be handed to the next file opened, so reads of
// standard input or writes of standard output would reach the mailbox. It is filled with
// /dev/null opened the other way round, so that it still fails exactly as a closed one.
void HoldClosedDescriptor(int fd, int oppositeMode) {
  const SystemCalls& calls = Calls();
  if (calls.getDescriptorFlags(fd) != -1) return;
  if (errno != EBADF) RuntimeErrorStop(errno, "TakeProcessStart fcntl");
  int placeholder = calls.open("/dev/null", oppositeMode | O_CLOEXEC);
  CheckStartCall(placeholder, "TakeProcessStart open");
  if (placeholder == fd) return;
  int moved = calls.dup2(placeholder, fd);
  int error = errno;
  ::close(placeholder);
  if (moved < 0) RuntimeErrorStop(error, "TakeProcessStart dup2");
}

// The start in code page 932, as Windows hands it over (locale_text.h): a string that
// converts exactly is handed over converted, any other as its bytes, and under any other
// locale than UTF-8 or EUC-JP nothing changes. The converted strings and the pointer arrays
// that lead to them share one block, allocated here once and kept for the process: only the
// strings with a byte from 0x80 up go into it, each converted in its place, never longer
// than its source; the others are pointed at where the system put them. Where the block or
// the conversion cannot be had, every string stays as its bytes.
void ConvertStart(ProcessStart& start) {
  static void* block = nullptr;
  std::free(block);
  block = nullptr;
  LocaleStrings& strings = HostStrings();
  if (!strings.Open(EnvironmentCodeset())) return;
  std::size_t environmentCount = 0;
  while (start.environment != nullptr && start.environment[environmentCount] != nullptr) {
    ++environmentCount;
  }
  auto argumentCount = static_cast<std::size_t>(start.argumentCount);
  std::size_t textSize = 0;
  auto measure = [&textSize](std::string_view text) {
    if (HasNonAscii(text)) textSize += text.size() + 1;
  };
  for (std::size_t i = 0; i < argumentCount; ++i) measure(start.arguments[i]);
  for (std::size_t i = 0; i < environmentCount; ++i) measure(start.environment[i]);
  measure(start.ownPath);
  if (textSize == 0) return;
  std::size_t pointerCount = argumentCount + environmentCount + 1;
  block = std::malloc(pointerCount * sizeof(const char*) + textSize);
  if (block == nullptr) return;
  auto** pointers = static_cast<const char**>(block);
  char* text = reinterpret_cast<char*>(pointers + pointerCount);
  auto hand = [&](std::string_view original) {
    std::size_t size =
        !HasNonAscii(original) ? LocaleStrings::kNotExact : strings.ToCodePage932(original, text);
    if (size == LocaleStrings::kNotExact) return original;
    text[size] = '\0';
    std::string_view converted(text, size);
    text += size + 1;
    return converted;
  };
  for (std::size_t i = 0; i < argumentCount; ++i) pointers[i] = hand(start.arguments[i]).data();
  for (std::size_t i = 0; i < environmentCount; ++i) {
    pointers[argumentCount + i] = hand(start.environment[i]).data();
  }
  pointers[pointerCount - 1] = nullptr;
  start.arguments = pointers;
  start.environment = pointers + argumentCount;
  start.ownPath = hand(start.ownPath);
}

}  // namespace

void TakeProcessStart(int argc, char** argv) {
  ProcessStart start;
  start.argumentCount = argc > 1 ? argc - 1 : 0;
  start.arguments = argc > 1 ? argv + 1 : nullptr;
  start.environment = environ;
  start.ownPath = OwnExecutablePath(argc > 0 ? argv[0] : nullptr);

  HoldClosedDescriptor(STDIN_FILENO, O_WRONLY);
  HoldClosedDescriptor(STDOUT_FILENO, O_RDONLY);
  HoldClosedDescriptor(STDERR_FILENO, O_RDONLY);
  // A pipe whose reader has gone, and a file grown to the file-size limit, end a write
  // with EPIPE and EFBIG, which the output checks report, instead of ending the process.
  CheckStartCall(Calls().ignoreSignal(SIGPIPE), "TakeProcessStart signal");
  CheckStartCall(Calls().ignoreSignal(SIGXFSZ), "TakeProcessStart signal");
  // After the descriptors are held: the locale and iconv open files of their own.
  ConvertStart(start);
  SetProcessStart(start);
  StartScreenText();
}

}  // namespace yubin::platform
