#include "platform/host_files.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/disk_names.h"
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

template <typename Unit>
bool IsDriveLetter(Unit c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
template <typename Unit>
bool IsSeparator(Unit c) {
  return c == '\\' || c == '/';
}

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
// memory: the root, then the longest name the program builds, at most two units a byte as
// typed (a character beyond UTF-16's first plane that code page 932 has no cell for). A
// root longer than the system's usual longest path could open nothing anyway.
constexpr std::size_t kRootRoom = 4096;
constexpr std::size_t kNameRoom = 2 * kMaxFileName;

struct WideName {
  static constexpr std::size_t kRoom = kRootRoom + kNameRoom;  // and the closing NUL
  wchar_t path[kRoom + 1];
  std::size_t size = 0;
  std::size_t rootSize = 0;  // units before the name itself
};

bool Exists(const wchar_t* path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The name as the user typed it (disk_names.h) after the root: the start's pieces in their
// own characters, every other character converted.
bool BuildTyped(std::string_view root, std::string_view dosName, WideName& name) {
  name.size = FromCodePage932(root, name.path);
  name.rootSize = name.size;
  wchar_t* end = name.path + WideName::kRoom;
  auto put = [&](std::wstring_view units) {
    if (units.size() > static_cast<std::size_t>(end - (name.path + name.size))) return false;
    for (wchar_t c : units) name.path[name.size++] = c;
    return true;
  };
  auto convert = [&](std::string_view character) {
    wchar_t wide[2];
    return put(std::wstring_view(wide, FromCodePage932(character, wide)));
  };
  bool fits = EachTypedPiece<wchar_t>(dosName, put, convert);
  name.path[name.size] = L'\0';
  return fits;
}

// True where the system, which ignores letter case itself, finds a part of the typed name
// that exists only under another case: the match of each part by its text may then hold the
// exact spelling in the other form of a two-form cell, which comes first. One look-up for
// each part; the root, a drive letter, "." and ".." are the system's own.
bool FoundInAnotherCase(WideName& name) {
  std::size_t i = name.rootSize;
  if (name.size - i >= 2 && name.path[i + 1] == L':' && IsDriveLetter(name.path[i])) i += 2;
  while (i < name.size) {
    std::size_t end = i;
    while (end < name.size && !IsSeparator(name.path[end])) ++end;
    std::wstring_view part(name.path + i, end - i);
    if (!part.empty() && part != L"." && part != L"..") {
      wchar_t after = name.path[end];
      name.path[end] = L'\0';
      WIN32_FIND_DATAW entry;
      HANDLE find =
          ::FindFirstFileExW(name.path, FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
      name.path[end] = after;
      if (find != INVALID_HANDLE_VALUE) {
        ::FindClose(find);
        if (part != entry.cFileName &&
            ::CompareStringOrdinal(part.data(), static_cast<int>(part.size()), entry.cFileName, -1,
                                   TRUE) == CSTR_EQUAL) {
          return true;
        }
      }
    }
    i = end + 1;
  }
  return false;
}

// Writes at name.path[name.size..) the entry of the folder name.path[0..name.size) that
// matches `component` by its name in code page 932 (disk_names.h); false where none does.
bool MatchComponent(WideName& name, std::string_view component) {
  if (name.size + 1 > WideName::kRoom) return false;
  wchar_t* out = name.path + name.size;
  out[0] = L'*';
  out[1] = L'\0';
  WIN32_FIND_DATAW entry;
  HANDLE find =
      ::FindFirstFileExW(name.path, FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  out[0] = L'\0';
  if (find == INVALID_HANDLE_VALUE) return false;
  wchar_t best[MAX_PATH];
  std::size_t bestSize = 0;
  Match bestMatch = Match::kNone;
  do {
    std::wstring_view entryName(entry.cFileName);
    char form[2 * MAX_PATH];
    std::size_t formSize = ToCodePage932(entryName, form, sizeof form);
    if (formSize == kNotExact) continue;
    Match match = MatchOf(std::string_view(form, formSize), component);
    if (IsBetter(match, entryName, bestMatch, std::wstring_view(best, bestSize))) {
      bestSize = entryName.size();
      entryName.copy(best, bestSize);
      bestMatch = match;
    }
  } while (::FindNextFileW(find, &entry));
  ::FindClose(find);
  if (bestMatch == Match::kNone || bestSize > WideName::kRoom - name.size) return false;
  for (std::size_t i = 0; i < bestSize; ++i) out[i] = best[i];
  name.size += bestSize;
  return true;
}

// The path where each folder of the name and the file are matched on their own, after the
// root and a drive letter with its colon, which the system reads itself.
bool FindOnDisk(std::string_view root, std::string_view dosName, WideName& found) {
  found.size = FromCodePage932(root, found.path);
  if (dosName.size() >= 2 && dosName[1] == ':' && IsDriveLetter(dosName[0])) {
    found.path[found.size++] = static_cast<wchar_t>(dosName[0]);
    found.path[found.size++] = L':';
    dosName.remove_prefix(2);
  }
  std::size_t i = 0;
  while (i < dosName.size()) {
    if (IsSeparator(dosName[i])) {
      if (found.size == WideName::kRoom) return false;
      found.path[found.size++] = L'\\';
      ++i;
      continue;
    }
    std::size_t end = PartEnd(dosName, i);
    if (!MatchComponent(found, dosName.substr(i, end - i))) return false;
    i = end;
  }
  found.path[found.size] = L'\0';
  return found.size > 0;
}

}  // namespace

// The name as typed where the system finds it under that spelling; else where each part is
// found by its text in code page 932; else as typed, which the system may still find by its
// own rules (letter case among them).
const wchar_t* WideNameOf(std::string_view dosName) {
  static WideName typed;
  static WideName found;
  std::string_view root = SplitRoot(dosName);
  if (root.size() > kRootRoom) return nullptr;
  if (!BuildTyped(root, dosName, typed)) return nullptr;
  if (dosName.empty() || (Exists(typed.path) && !FoundInAnotherCase(typed))) return typed.path;
  return FindOnDisk(root, dosName, found) ? found.path : typed.path;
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
