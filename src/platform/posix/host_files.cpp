#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/lead_byte.h"
#include "platform/posix/code_page.h"
#include "platform/posix/host_files.h"
#include "platform/posix/system_calls.h"
#include "platform/process.h"

namespace yubin::platform {
namespace {

// Names are built in fixed buffers, so that opening a file needs no memory: the root, then
// the longest name the program builds in the longest form the host's set gives it. A root
// longer than the system's longest path could open nothing anyway.
constexpr std::size_t kRootRoom = 4096;
constexpr std::size_t kPathRoom = kRootRoom + CodePage::kMaxGrowth * kMaxFileName + 1;

struct HostName {
  char path[kPathRoom];
  std::size_t size = 0;
  bool inLocaleSet = false;  // else code page 932, the name's bytes as the program built it
};

std::string& RootDirectory() {
  static std::string root;
  return root;
}

bool Exists(const char* path) {
  struct stat info;
  return ::lstat(path, &info) == 0;
}

unsigned char FoldCase(char c) {
  auto x = static_cast<unsigned char>(c);
  return x >= 'A' && x <= 'Z' ? static_cast<unsigned char>(x + 32) : x;
}

// Case is that of the single-byte letters A to Z. In code page 932 a double-byte character
// stays whole: its second byte may fall among the letters, and is none. In the locale's set
// (UTF-8, EUC-JP) no byte of a character is ASCII, so folding ASCII bytes is enough there.
bool SameIgnoringLetterCase(const char* entry, const char* component, std::size_t size,
                            bool inLocaleSet) {
  for (std::size_t i = 0; i < size; ++i) {
    if (entry[i] == '\0') return false;
    if (!inLocaleSet && IsLeadByte(static_cast<unsigned char>(component[i])) && i + 1 < size) {
      if (entry[i] != component[i] || entry[i + 1] != component[i + 1]) return false;
      ++i;
    } else if (FoldCase(entry[i]) != FoldCase(component[i])) {
      return false;
    }
  }
  return entry[size] == '\0';
}

// Replaces name.path[start..end), missing from its directory name.path[0..start), by the
// entry that matches it ignoring letter case, the lowest in byte order where several do, so
// that the choice never depends on the order the directory lists them in. A match has the
// component's length. False when none matches.
bool MatchComponent(HostName& name, std::size_t start, std::size_t end) {
  char* component = name.path + start;
  std::size_t size = end - start;
  char kept = component[0];
  component[0] = '\0';
  // opendir's buffer is the one allocation of a lookup, made by the C library and freed
  // by closedir.
  DIR* dir = ::opendir(start == 0 ? "." : name.path);
  component[0] = kept;
  if (dir == nullptr) return false;
  char best[kPathRoom];
  bool found = false;
  while (dirent* entry = ::readdir(dir)) {
    if (SameIgnoringLetterCase(entry->d_name, component, size, name.inLocaleSet) &&
        (!found || std::memcmp(entry->d_name, best, size) < 0)) {
      std::memcpy(best, entry->d_name, size);
      found = true;
    }
  }
  ::closedir(dir);
  if (found) std::memcpy(component, best, size);
  return found;
}

// DOS names ignore case: where the path is missing as written, each missing component is
// replaced by the entry of its directory that matches it ignoring letter case. True when the
// path exists, as written or so found; otherwise it stays as written.
bool ResolveLetterCase(HostName& name) {
  if (name.size == 0) return false;
  if (Exists(name.path)) return true;
  HostName found = name;
  std::size_t start = 0;
  while (start < found.size) {
    std::size_t end = start;
    while (end < found.size && found.path[end] != '/') ++end;
    if (end > start) {
      char kept = found.path[end];
      found.path[end] = '\0';
      bool present = Exists(found.path) || MatchComponent(found, start, end);
      found.path[end] = kept;
      if (!present) return false;
    }
    start = end + 1;
  }
  name = found;
  return true;
}

// The forms a DOS name is looked for under, in this order.
enum class NameForm {
  kLocale,     // in the locale's set, with code page 932's forms of the seven cells
  kLocaleJis,  // the same with their JIS forms (code_page.h)
  kBytes,      // as its bytes
};

// Builds the host's path for a DOS name: cut to 79 bytes, a leading drive letter and colon
// dropped, "\" made "/", and a rooted name put under the root. In the locale's forms the
// name is converted first (false where that is not exact, or where it has no JIS form apart
// from the other); as its bytes, a trail byte 0x5C is a separator as well. False too for a
// root too long for any path.
bool BuildName(std::string_view dosName, NameForm form, HostName& name) {
  dosName = dosName.substr(0, kMaxFileName);
  if (dosName.size() >= 2 && dosName[1] == ':' &&
      ((dosName[0] >= 'A' && dosName[0] <= 'Z') || (dosName[0] >= 'a' && dosName[0] <= 'z'))) {
    dosName.remove_prefix(2);
  }
  const std::string& root = RootDirectory();
  bool rooted = !dosName.empty() && (dosName[0] == '\\' || dosName[0] == '/');
  std::size_t offset = rooted ? root.size() : 0;
  if (offset > kRootRoom) return false;
  char* out = name.path + offset;
  std::size_t size = dosName.size();
  name.inLocaleSet = form != NameForm::kBytes;
  if (form == NameForm::kBytes) {
    std::memcpy(out, dosName.data(), size);
  } else {
    size = HostCodePage().FromCodePage932(dosName, out);
    if (size != CodePage::kNotExact && form == NameForm::kLocaleJis) {
      size = HostCodePage().WithJisForms(out, size);
    }
    if (size == CodePage::kNotExact) return false;
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (out[i] == '\\') out[i] = '/';
  }
  std::memcpy(name.path, root.data(), offset);
  name.size = offset + size;
  name.path[name.size] = '\0';
  return true;
}

}  // namespace

// The path a DOS name opens: its forms in the locale's set where the start found one
// (code_page.h), code page 932's first, as Windows opens the name, then the JIS one that
// Linux input methods write, where something exists under it; else its bytes as built.
// Under "C", and for an ASCII name, only the bytes. Nullptr when the root is too long for
// any path.
const char* HostNameOf(std::string_view dosName) {
  static HostName inLocaleSet;
  static HostName asBuilt;
  if (HostCodePage().IsOpen() && HasNonAscii(dosName.substr(0, kMaxFileName))) {
    for (NameForm form : {NameForm::kLocale, NameForm::kLocaleJis}) {
      if (BuildName(dosName, form, inLocaleSet) && ResolveLetterCase(inLocaleSet)) {
        return inLocaleSet.path;
      }
    }
  }
  if (!BuildName(dosName, NameForm::kBytes, asBuilt)) return nullptr;
  ResolveLetterCase(asBuilt);
  return asBuilt.path;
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
