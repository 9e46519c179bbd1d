#include "platform/host_files.h"

#include <windows.h>

#include <string>

#include "platform/windows/code_page.h"
#include "platform/windows/host_files.h"
#include "platform/windows/no_wait_pipe.h"

// Windows resolves DOS names by its own rules: drive letters, "\" and "/", names that ignore
// letter case, a leading "\" for the current drive's root, and the read-only attribute. A name
// is code page 932 bytes whatever the system's ANSI code page; it reaches the system as UTF-16,
// so a Shift_JIS name opens the same file on every Windows as on a Japanese one.

namespace yubin::platform {
namespace {

std::string& RootDirectory() {
  static std::string root;
  return root;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Cuts a DOS name to 79 bytes and, with a root set, drops a drive letter; returns what goes
// before it: the root for a rooted name, else nothing.
std::string_view SplitRoot(std::string_view& dosName) {
  dosName = dosName.substr(0, kMaxFileName);
  const std::string& root = RootDirectory();
  if (root.empty()) return {};
  if (dosName.size() >= 2 && dosName[1] == ':' && IsDriveLetter(dosName[0])) {
    dosName.remove_prefix(2);
  }
  if (!dosName.empty() && IsSeparator(dosName[0])) return root;
  return {};
}

// A name as the ...W calls take it, built in a fixed buffer so that opening a file needs no
// memory: the root, then the longest name the program builds. A root longer than the
// system's usual longest path could open nothing anyway.
constexpr std::size_t kRootRoom = 4096;

struct WideName {
  wchar_t path[kRootRoom + kMaxFileName + 1];
};

}  // namespace

const wchar_t* WideNameOf(std::string_view dosName) {
  static WideName name;
  std::string_view root = SplitRoot(dosName);
  if (root.size() > kRootRoom) return nullptr;
  std::size_t units = FromCodePage932(root, name.path);
  units += FromCodePage932(dosName, name.path + units);
  name.path[units] = L'\0';
  return name.path;
}

namespace {

// A FileHandle carries the HANDLE's value as a number, so that the interface stays the same
// on every system.
HANDLE AsHandle(FileHandle handle) {
  if (handle == kStandardInput) return ::GetStdHandle(STD_INPUT_HANDLE);
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(handle));
}

// Opens an existing file without asking the system to share less than it has to: the mail
// agent may be appending to the mailbox while we read it. A directory is no text file; the
// open already refuses one, and the attribute test keeps it so wherever that differs.
int OpenHost(const wchar_t* path, DWORD access, HANDLE& file) {
  file = INVALID_HANDLE_VALUE;
  if (path == nullptr) return ERROR_FILENAME_EXCED_RANGE;
  file = ::CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    return ERROR_ACCESS_DENIED;
  }
  return 0;
}

}  // namespace

// With a root set, the tree under it stands in for a whole drive: a drive letter is dropped
// and a rooted name resolves under the root, so that tests see the same files as on POSIX.
void SetRootDirectory(std::string root) {
  while (!root.empty() && IsSeparator(root.back())) root.pop_back();
  RootDirectory() = std::move(root);
}

int OpenForReading(std::string_view dosName, FileHandle& handle) {
  handle = kNoFile;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (int error = OpenHost(WideNameOf(dosName), GENERIC_READ, file)) return error;
  handle = static_cast<FileHandle>(reinterpret_cast<INT_PTR>(file));
  return 0;
}

int ReadFromFile(FileHandle handle, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  HANDLE file = AsHandle(handle);
  for (NoWaitPause pause;; pause.Wait()) {
    DWORD n = 0;
    if (::ReadFile(file, buffer, want, &n, nullptr)) {
      got = n;
      return 0;
    }
    DWORD error = ::GetLastError();
    // A pipe whose writer has gone is at its end, as an empty read is for a file.
    if (error == ERROR_BROKEN_PIPE) return 0;
    // An empty pipe in no-wait mode (no_wait_pipe.h).
    if (error != ERROR_NO_DATA || !IsNoWaitPipe(file)) return static_cast<int>(error);
  }
}

int CloseFile(FileHandle handle) {
  if (handle == kStandardInput) return 0;
  return ::CloseHandle(AsHandle(handle)) ? 0 : static_cast<int>(::GetLastError());
}

int ProbeReadWrite(std::string_view dosName, bool& opened) {
  opened = false;
  const wchar_t* path = WideNameOf(dosName);
  // The read-only attribute refuses a write open for everyone; asking first also keeps a
  // privileged account, or a file system that ignores the attribute, from letting it through.
  DWORD attributes = path != nullptr ? ::GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return 0;
  }
  HANDLE file = INVALID_HANDLE_VALUE;
  if (OpenHost(path, GENERIC_READ | GENERIC_WRITE, file) != 0) return 0;
  opened = true;
  return ::CloseHandle(file) ? 0 : static_cast<int>(::GetLastError());
}

}  // namespace yubin::platform
