#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "platform/std_output.h"

// The C runtime must hand over the arguments as the command line holds them: a "-?" or a
// mailbox name with "*" in it is not a pattern for it to expand.
extern "C" {
int _dowildcard = 0;
}

namespace yubin::platform {
namespace {

std::string_view OwnModulePath() {
  static char path[32768];
  DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return std::string_view();
  return std::string_view(path, length);
}

// The block of NUL-ended NAME=value strings, ended by an empty one, in the order the system
// keeps it; the entries Windows adds for the drives' current folders ("=C:=C:\...") are part
// of it and stay in place. The block is kept for the whole process, and the list of where
// its strings begin is made once, before the run.
const char* const* TakeEnvironment() {
  static char* block = nullptr;
  static std::vector<const char*> entries;
  if (block != nullptr) ::FreeEnvironmentStringsA(block);
  entries.clear();
  block = ::GetEnvironmentStringsA();
  if (block != nullptr) {
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
      entries.push_back(entry);
    }
  }
  entries.push_back(nullptr);
  return entries.data();
}

void SetBinaryMode(FILE* stream, DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::_setmode(_fileno(stream), _O_BINARY);
}

}  // namespace

void TakeProcessStart(int argc, char** argv) {
  // A missing disk or an unreadable drive fails the open instead of asking the user in a
  // window, which a log-in batch file could never answer.
  ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The standard streams carry bytes: no CR before each LF, no Ctrl-Z as the end of input.
  // Output goes through WriteStandardStream below the C runtime anyway; its streams are set
  // too so that nothing written through them is changed. A stream the caller closed is left
  // alone: the runtime would take it for an invalid argument.
  SetBinaryMode(stdin, STD_INPUT_HANDLE);
  SetBinaryMode(stdout, STD_OUTPUT_HANDLE);
  SetBinaryMode(stderr, STD_ERROR_HANDLE);

  ProcessStart start;
  start.argumentCount = argc > 1 ? argc - 1 : 0;
  start.arguments = argc > 1 ? argv + 1 : nullptr;
  start.environment = TakeEnvironment();
  start.ownPath = OwnModulePath();
  SetProcessStart(start);
}

// Writes straight to the standard handle, under the C runtime, so bytes go out exactly as
// given. A missing handle (standard output closed by the caller) fails as an invalid one.
int WriteStandardStream(bool toError, const char* bytes, std::size_t size, std::size_t& written) {
  written = 0;
  HANDLE stream = ::GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  while (size > 0) {
    DWORD piece = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD n = 0;
    if (!::WriteFile(stream, bytes, piece, &n, nullptr)) return static_cast<int>(::GetLastError());
    // A pipe whose reader is slow may take part of a write; the rest follows, and only a
    // write that takes nothing ends it.
    if (n == 0) return 0;
    written += n;
    bytes += n;
    size -= n;
  }
  return 0;
}

}  // namespace yubin::platform
