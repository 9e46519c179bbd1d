// Files by their DOS names. A name keeps at most 79 bytes before the file system sees it;
// on POSIX a leading drive letter and colon are dropped and "\" becomes "/". A name opens
// first as the user wrote it (the arguments and environment as typed, anything else as its
// bytes); where that is missing, each folder and the file are matched on their own: an entry
// matches when its name is the same text in code page 932, either Unicode form of the seven
// two-form cells counting as the one cell, and one with no code page 932 text never does.
// The same text comes before the same ignoring the case of single-byte letters, and the
// lowest name in byte order among equals. On Windows the name goes to the system, which reads
// drive letters, "\" and case itself, and the same match of the folder's entries follows
// where it finds nothing, or finds a part only under another case. Every call returns 0 or
// the system's error number.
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
