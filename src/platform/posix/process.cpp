#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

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

}  // namespace

void TakeProcessStart(int argc, char** argv) {
  ProcessStart start;
  start.argumentCount = argc > 1 ? argc - 1 : 0;
  start.arguments = argc > 1 ? argv + 1 : nullptr;
  start.environment = environ;
  start.ownPath = OwnExecutablePath(argc > 0 ? argv[0] : nullptr);
  SetProcessStart(start);

  HoldClosedDescriptor(STDIN_FILENO, O_WRONLY);
  HoldClosedDescriptor(STDOUT_FILENO, O_RDONLY);
  HoldClosedDescriptor(STDERR_FILENO, O_RDONLY);
  // A pipe whose reader has gone, and a file grown to the file-size limit, end a write
  // with EPIPE and EFBIG, which the output checks report, instead of ending the process.
  CheckStartCall(Calls().ignoreSignal(SIGPIPE), "TakeProcessStart signal");
  CheckStartCall(Calls().ignoreSignal(SIGXFSZ), "TakeProcessStart signal");
  StartScreenText();
}

}  // namespace yubin::platform
