#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/process.h"
#include "platform/screen_text.h"
#include "platform/std_output.h"

extern char** environ;

namespace yubin::platform {
namespace {

std::string OwnExecutablePath(const char* argv0) {
  char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof path) {
    return std::string(path, static_cast<std::size_t>(length));
  }
  return argv0 != nullptr ? std::string(argv0) : std::string();
}

// A closed standard descriptor would be handed to the next file opened, so reads of
// standard input or writes of standard output would reach the mailbox. It is filled with
// /dev/null opened the other way round, so that it still fails exactly as a closed one.
void HoldClosedDescriptor(int fd, int oppositeMode) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return;
  int placeholder = ::open("/dev/null", oppositeMode | O_CLOEXEC);
  if (placeholder >= 0 && placeholder != fd) {
    ::dup2(placeholder, fd);
    ::close(placeholder);
  }
}

}  // namespace

void TakeProcessStart(int argc, char** argv) {
  HoldClosedDescriptor(STDIN_FILENO, O_WRONLY);
  HoldClosedDescriptor(STDOUT_FILENO, O_RDONLY);
  HoldClosedDescriptor(STDERR_FILENO, O_RDONLY);
  ::signal(SIGPIPE, SIG_IGN);
  StartScreenText();

  ProcessStart start;
  for (int i = 1; i < argc; ++i) start.arguments.emplace_back(argv[i]);
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    start.environment.emplace_back(*entry);
  }
  start.ownPath = OwnExecutablePath(argc > 0 ? argv[0] : nullptr);
  SetProcessStart(std::move(start));
}

int WriteStandardStream(bool toError, const char* bytes, std::size_t size, std::size_t& written) {
  written = 0;
  for (;;) {
    ssize_t n = ::write(toError ? STDERR_FILENO : STDOUT_FILENO, bytes, size);
    if (n >= 0) {
      written = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

}  // namespace yubin::platform
