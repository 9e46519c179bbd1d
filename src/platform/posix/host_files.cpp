#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/disk_names.h"
#include "platform/posix/code_page.h"
#include "platform/posix/host_files.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/typed_names.h"
#include "platform/process.h"

namespace yubin::platform {
namespace {

// Names are built in fixed buffers, so that opening a file needs no memory: the root, then
// the longest name the program builds, as typed or as found on disk, where a character of
// code page 932 takes at most kMaxGrowth bytes. A root longer than the system's longest path
// could open nothing anyway.
constexpr std::size_t kRootRoom = 4096;
constexpr std::size_t kNameRoom = CodePage::kMaxGrowth * kMaxFileName;
constexpr std::size_t kPathRoom = kRootRoom + kNameRoom + 1;

struct HostName {
  char path[kPathRoom];
  std::size_t size = 0;
};

std::string& RootDirectory() {
  static std::string root;
  return root;
}

bool Exists(const char* path) {
  struct stat info;
  return ::lstat(path, &info) == 0;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Drops a leading drive letter and its colon.
void DropDrive(std::string_view& dosName) {
  if (dosName.size() >= 2 && dosName[1] == ':' &&
      ((dosName[0] >= 'A' && dosName[0] <= 'Z') || (dosName[0] >= 'a' && dosName[0] <= 'z'))) {
    dosName.remove_prefix(2);
  }
}

// Puts the root in front of a rooted name; false for a root too long for any path.
bool StartPath(std::string_view dosName, HostName& name) {
  const std::string& root = RootDirectory();
  bool rooted = !dosName.empty() && IsSeparator(dosName[0]);
  name.size = rooted ? root.size() : 0;
  if (name.size > kRootRoom) return false;
  std::memcpy(name.path, root.data(), name.size);
  return true;
}

// The name as the user wrote it (typed_names.h), a drive letter dropped, "\" made "/" (the
// trail byte 0x5C of a double-byte character too, as DOS reads a path byte by byte) and a
// rooted name put under the root.
bool BuildTyped(std::string_view dosName, HostName& name) {
  char typed[kNameRoom];
  std::size_t size = AsTyped(dosName, typed, sizeof typed);
  std::string_view text = size <= sizeof typed ? std::string_view(typed, size) : dosName;
  DropDrive(text);
  if (!StartPath(text, name)) return false;
  for (char c : text) name.path[name.size++] = c == '\\' ? '/' : c;
  name.path[name.size] = '\0';
  return true;
}

// Writes at name.path[start..) the entry of the folder name.path[0..start) whose name in
// code page 932 is `component`: the same text, else the same ignoring single-byte letter
// case, the lowest in byte order among equals, so that the choice never depends on the
// order the folder lists them in. An entry with no form in code page 932 matches nothing.
// Returns the entry's size, 0 where none matches.
std::size_t MatchComponent(HostName& name, std::size_t start, std::string_view component) {
  CodePage& codePage = HostCodePage();
  char* out = name.path + start;
  if (!codePage.IsOpen() || !HasNonAscii(component)) {
    // The name's own bytes are its form in code page 932 here: where they exist, they are
    // the one exact match.
    std::memcpy(out, component.data(), component.size());
    out[component.size()] = '\0';
    if (Exists(name.path)) return component.size();
  }
  out[0] = '\0';
  // opendir's buffer is the one allocation of a lookup, made by the C library and freed
  // by closedir.
  DIR* dir = ::opendir(start == 0 ? "." : name.path);
  if (dir == nullptr) return 0;
  std::size_t longest =
      codePage.IsOpen() ? CodePage::kMaxGrowth * component.size() : component.size();
  char best[sizeof(dirent::d_name)];
  std::size_t bestSize = 0;
  Match bestMatch = Match::kNone;
  while (dirent* entry = ::readdir(dir)) {
    std::size_t size = ::strnlen(entry->d_name, sizeof best);
    if (size < component.size() || size > longest) continue;
    char form[sizeof best];
    std::size_t formSize = size;
    if (codePage.IsOpen()) {
      formSize = codePage.ToCodePage932(std::string_view(entry->d_name, size), form);
    } else {
      std::memcpy(form, entry->d_name, size);
    }
    if (formSize == CodePage::kNotExact) continue;
    std::string_view name(entry->d_name, size);
    Match match = MatchOf(std::string_view(form, formSize), component);
    if (IsBetter(match, name, bestMatch, std::string_view(best, bestSize))) {
      std::memcpy(best, entry->d_name, size);
      bestSize = size;
      bestMatch = match;
    }
  }
  ::closedir(dir);
  std::memcpy(out, best, bestSize);
  return bestSize;
}

// The path where each folder of the name and the file are matched on their own
// (MatchComponent). The name is split at "\" and "/" outside double-byte characters. False
// when a part matches nothing.
bool FindOnDisk(std::string_view dosName, HostName& found) {
  DropDrive(dosName);
  if (dosName.empty() || !StartPath(dosName, found)) return false;
  std::size_t i = 0;
  while (i < dosName.size()) {
    if (IsSeparator(dosName[i])) {
      found.path[found.size++] = '/';
      ++i;
      continue;
    }
    std::size_t end = PartEnd(dosName, i);
    std::size_t size = MatchComponent(found, found.size, dosName.substr(i, end - i));
    if (size == 0) return false;
    found.size += size;
    i = end;
  }
  found.path[found.size] = '\0';
  return true;
}

}  // namespace

// The path a DOS name opens, cut to 79 bytes: the name as the user wrote it where that
// exists, else where each of its parts is found on disk; else as written. Nullptr when the
// root is too long for any path.
const char* HostNameOf(std::string_view dosName) {
  static HostName typed;
  static HostName found;
  dosName = dosName.substr(0, kMaxFileName);
  if (!BuildTyped(dosName, typed)) return nullptr;
  if (typed.size == 0 || Exists(typed.path)) return typed.path;
  return FindOnDisk(dosName, found) ? found.path : typed.path;
}

namespace {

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

int OpenHost(const char* path, int flags, int& fd) {
  if (path == nullptr) return ENAMETOOLONG;
  // Non-blocking open, so that a FIFO without a writer reads as an empty file instead of
  // holding the log-in script; reads block again once it is open.
  fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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

int OpenForReading(std::string_view dosName, FileHandle& handle) {
  handle = kNoFile;
  int fd = -1;
  if (int error = OpenHost(HostNameOf(dosName), O_RDONLY, fd)) return error;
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
  const char* path = HostNameOf(dosName);
  struct stat info;
  // DOS's read-only attribute: a file that grants write access to nobody is read-only for
  // everyone, the superuser included, whom the open alone would let through.
  if (path == nullptr || ::stat(path, &info) != 0 || (info.st_mode & 0222) == 0) return 0;
  int fd = -1;
  if (OpenHost(path, O_RDWR, fd) != 0) return 0;
  opened = true;
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace yubin::platform
