#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/system_calls.h"
#include "platform/process.h"

namespace yubin::platform {
namespace {

std::string& RootDirectory() {
  static std::string root;
  return root;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// DOS names ignore case: where the path is missing as written, each missing component is
// replaced by the entry of its directory that matches it ignoring ASCII case.
std::string ResolveLetterCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string resolved;
  std::size_t start = 0;
  if (path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string candidate = resolved + component;
    if (!Exists(candidate)) {
      DIR* dir = ::opendir(resolved.empty() ? "." : resolved.c_str());
      if (dir == nullptr) return path;
      std::string match;
      while (dirent* entry = ::readdir(dir)) {
        if (SameIgnoringAsciiCase(entry->d_name, component)) {
          match = entry->d_name;
          break;
        }
      }
      ::closedir(dir);
      if (match.empty()) return path;
      candidate = resolved + match;
    }
    resolved = candidate;
    if (end < path.size()) resolved += '/';
  }
  return resolved;
}

// The descriptor is ours alone, opened just now, so its flags may change. Flags that cannot
// be read or set are no fault of the file but of the system: the run ends rather than read
// with wrong flags (those of -1 include O_APPEND, O_DIRECT and O_ASYNC) or a FIFO left
// non-blocking.
void ClearNonBlocking(int fd) {
  int flags = Calls().getStatusFlags(fd);
  if (flags == -1 || Calls().setStatusFlags(fd, flags & ~O_NONBLOCK) == -1) {
    int error = errno;
    ::close(fd);
    RuntimeErrorStop(error, "OpenHost fcntl");
  }
}

int OpenHost(const std::string& path, int flags, int& fd) {
  // Non-blocking open, so that a FIFO without a writer reads as an empty file instead of
  // holding the log-in script; reads block again once it is open.
  fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat info;
  int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  if (error != 0) {
    ::close(fd);
    return error;
  }
  ClearNonBlocking(fd);
  return 0;
}

}  // namespace

void SetRootDirectory(std::string root) {
  while (!root.empty() && root.back() == '/') root.pop_back();
  RootDirectory() = std::move(root);
}

std::string HostPath(std::string_view dosName) {
  dosName = dosName.substr(0, kMaxFileName);
  if (dosName.size() >= 2 && dosName[1] == ':' &&
      ((dosName[0] >= 'A' && dosName[0] <= 'Z') || (dosName[0] >= 'a' && dosName[0] <= 'z'))) {
    dosName.remove_prefix(2);
  }
  std::string path(dosName);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path[0] == '/') path = RootDirectory() + path;
  return ResolveLetterCase(path);
}

int OpenForReading(std::string_view dosName, FileHandle& handle) {
  handle = kNoFile;
  int fd = -1;
  if (int error = OpenHost(HostPath(dosName), O_RDONLY, fd)) return error;
  handle = fd;
  return 0;
}

int ReadFromFile(FileHandle handle, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  int fd = handle == kStandardInput ? STDIN_FILENO : static_cast<int>(handle);
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    // Standard input may be non-blocking by another process's choice: its flags stay.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (int error = WaitUntilReady(fd, POLLIN)) return error;
    } else if (errno != EINTR) {
      return errno;
    }
  }
}

int CloseFile(FileHandle handle) {
  if (handle == kStandardInput) return 0;
  return Calls().close(static_cast<int>(handle)) == 0 ? 0 : errno;
}

int ProbeReadWrite(std::string_view dosName, bool& opened) {
  opened = false;
  std::string path = HostPath(dosName);
  struct stat info;
  // DOS's read-only attribute: a file that grants write access to nobody is read-only for
  // everyone, the superuser included, whom the open alone would let through.
  if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 0222) == 0) return 0;
  int fd = -1;
  if (OpenHost(path, O_RDWR, fd) != 0) return 0;
  opened = true;
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace yubin::platform
