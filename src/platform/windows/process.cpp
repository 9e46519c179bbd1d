#include "platform/process.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/disk_names.h"
#include "platform/screen_text.h"
#include "platform/windows/code_page.h"
#include "platform/windows/command_line_split.h"

// The arguments come from the command line itself (below); the C runtime's own copy is not
// used, and a "-?" or a mailbox name with "*" in it is no pattern for it to expand on the way.
extern "C" {
int _dowildcard = 0;  // NOLINT(readability-identifier-naming): the C runtime reads this name
}

namespace yubin::platform {
namespace {

// The program speaks code page 932 whatever the system's ANSI code page is: everything the
// system hands over is taken as UTF-16 and converted (code_page.h).
std::string OwnModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) return ToCodePage932(std::wstring_view(path.data(), length));
    if (path.size() >= 32768) return std::string();
    path.resize(path.size() * 2);
  }
}

// The start's strings as the system handed them over, kept for the names typed in them
// (disk_names.h).
struct TypedStart {
  std::vector<std::wstring> arguments;
  std::vector<std::wstring> environment;
};

// argv[1..] as the C runtime would give them on a system whose code page is 932.
std::vector<std::string> CommandLineArguments(TypedStart& typed) {
  std::vector<std::string> arguments;
  std::vector<std::wstring> words = SplitCommandLine(::GetCommandLineW());
  for (std::size_t i = 1; i < words.size(); ++i) {
    arguments.push_back(ToCodePage932(words[i]));
    typed.arguments.push_back(std::move(words[i]));
  }
  return arguments;
}

// The block of NUL-ended NAME=value strings, ended by an empty one, in the order the system
// keeps it; the entries Windows adds for the drives' current folders ("=C:=C:\...") are part
// of it and stay in place.
std::vector<std::string> EnvironmentBlock(TypedStart& typed) {
  std::vector<std::string> environment;
  wchar_t* block = ::GetEnvironmentStringsW();
  if (block == nullptr) return environment;
  for (const wchar_t* entry = block; *entry != L'\0';) {
    std::wstring_view text(entry);
    entry += text.size() + 1;
    environment.push_back(ToCodePage932(text));
    typed.environment.emplace_back(text);
  }
  ::FreeEnvironmentStringsW(block);
  return environment;
}

// The strings that are not ASCII beside what they converted to: the arguments whole, and of
// the environment the values, which the program's names are built from.
void KeepTypedStrings(const HeldStart& held, const TypedStart& typed) {
  std::vector<TypedString<wchar_t>> kept;
  auto keep = [&kept](std::string_view converted, std::wstring_view text) {
    for (wchar_t c : text) {
      if (c >= 0x80) {
        kept.push_back({converted, text});
        return;
      }
    }
  };
  for (std::size_t i = 0; i < held.arguments.size() && i < typed.arguments.size(); ++i) {
    keep(held.arguments[i], typed.arguments[i]);
  }
  for (std::size_t i = 0; i < held.environment.size() && i < typed.environment.size(); ++i) {
    std::string_view converted = held.environment[i];
    std::wstring_view text = typed.environment[i];
    // "=C:=C:\..." names a drive's folder with a leading "=".
    keep(converted.substr(converted.find('=', 1) + 1), text.substr(text.find(L'=', 1) + 1));
  }
  KeptTypedStrings<wchar_t>() = std::move(kept);
}

void SetBinaryMode(FILE* stream, DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::_setmode(_fileno(stream), _O_BINARY);
}

}  // namespace

void TakeProcessStart(int /*argc*/, char** /*argv*/) {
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
  StartScreenText();

  // Converted once, before the run, and held for the whole process: the run itself reads
  // them where they lie and never needs memory for them.
  static HeldStart held;
  static TypedStart typed;
  typed = TypedStart();
  std::vector<std::string> arguments = CommandLineArguments(typed);
  held = HeldStart(std::move(arguments), EnvironmentBlock(typed), OwnModulePath());
  held.Set();
  KeepTypedStrings(held, typed);
}

}  // namespace yubin::platform
