// Files by their DOS names. A name keeps at most 79 bytes before the file system sees it;
// on POSIX a leading drive letter and colon are dropped, "\" becomes "/", and a name that
// does not exist as written is looked up component by component ignoring the case of the
// single-byte letters, a double-byte character of code page 932 kept whole (of several
// matches, the lowest in byte order). Under a UTF-8 or EUC-JP locale a name is tried in the
// locale's set first, where it converts exactly, then as its bytes. On Windows the
// name goes to the system as it is, which reads drive letters, "\" and case itself.
// Every call returns 0 or the system's error number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yubin::platform {

inline constexpr std::size_t kMaxFileName = 79;

// The handle of an open file; kStandardInput is the process's standard input.
using FileHandle = long long;
inline constexpr FileHandle kNoFile = -1;
inline constexpr FileHandle kStandardInput = -2;

// Opens a file for reading only. A directory is refused like a missing file.
int OpenForReading(std::string_view dosName, FileHandle& handle);
// Reads up to `size` bytes; `got` is 0 at the physical end.
int ReadFromFile(FileHandle handle, char* buffer, std::size_t size, std::size_t& got);
int CloseFile(FileHandle handle);

// Opens the file for reading and writing and closes it at once, never creating, truncating
// or writing it. `opened` is false when the open fails for whatever reason (a read-only
// file among them); the result is the close's error number.
int ProbeReadWrite(std::string_view dosName, bool& opened);

// Tests and in-process runs put a temporary folder in place of the host's root "/", which
// names starting with "\" (the current drive's root) then resolve under. Empty: the real root.
// On Windows the folder stands in for a whole drive: with it set, a drive letter is dropped too.
void SetRootDirectory(std::string root);

}  // namespace yubin::platform
