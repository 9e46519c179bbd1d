#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/exit_status.h"
#include "platform/posix/code_page.h"
#include "platform/posix/start_room.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/typed_names.h"
#include "platform/screen_text.h"

extern char** environ;

namespace yubin::platform {
namespace {

std::string_view OwnExecutablePath(const char* argv0) {
  static char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof path) {
    return std::string_view(path, static_cast<std::size_t>(length));
  }
  return argv0 != nullptr ? std::string_view(argv0) : std::string_view();
}

void CheckStartCall(int result, std::string_view site) {
  if (result < 0) RuntimeErrorStop(errno, site);
}

// A closed standard descriptor would be handed to the next file opened, so reads of
// standard input or writes of standard output would reach the mailbox. It is filled with
// /dev/null opened the other way round, so that it still fails exactly as a closed one.
void HoldClosedDescriptor(int fd, int oppositeMode) {
  const SystemCalls& calls = Calls();
  if (calls.getDescriptorFlags(fd) != -1) return;
  if (errno != EBADF) RuntimeErrorStop(errno, "TakeProcessStart fcntl");
  int placeholder = calls.open("/dev/null", oppositeMode | O_CLOEXEC);
  CheckStartCall(placeholder, "TakeProcessStart open");
  if (placeholder == fd) return;
  int moved = calls.dup2(placeholder, fd);
  int error = errno;
  ::close(placeholder);
  if (moved < 0) RuntimeErrorStop(error, "TakeProcessStart dup2");
}

// Opens the host's code page for the locale the environment names. Where that failed
// although the locale asks for a conversion (it names UTF-8 or EUC-JP, or could not be
// loaded at all), the room whose lack may have been the cause; zero where nothing failed.
// glibc gives no error number of its own to a locale or a converter that could not be
// loaded for want of memory, since their files are mapped and a failed mapping reads as a
// missing locale or an unknown conversion; a heap call that failed inside its loading
// often reads the same, once, and a second try sees the heap as it is now.
std::size_t RoomTheCodePageLacked() {
  std::string_view codeset;
  for (int attempt = 0; attempt < 2; ++attempt) {
    codeset = EnvironmentCodeset();
    if (HostCodePage().Open(codeset)) return 0;
    if (!codeset.empty() && !HoldsJapanese(codeset)) return 0;
  }
  return codeset.empty() ? LocaleLoadRoom() : kLoadRoom;
}

// A string in code page 932, as Windows hands it over (code_page.h): converted where it
// converts exactly, else its bytes. A string that needs the conversion the locale asks for,
// where that failed for want of memory, ends the run as every other lack of memory does.
std::string InCodePage932(std::string_view text, std::size_t lackedRoom) {
  if (!HasNonAscii(text)) return std::string(text);
  if (lackedRoom != 0 && RoomIsShort(lackedRoom)) {
    RuntimeErrorStop(kErrorHeapFull, "TakeProcessStart locale");
  }
  std::string converted(text.size(), '\0');
  std::size_t size = HostCodePage().ToCodePage932(text, converted.data());
  if (size == CodePage::kNotExact) return std::string(text);
  converted.resize(size);
  return converted;
}

// The strings the start converted, beside what the system handed over: the arguments whole,
// and of the environment the values, which the program's names are built from.
std::vector<TypedString<char>> TypedStrings(int argc, char** argv) {
  std::vector<TypedString<char>> strings;
  auto keep = [&strings](std::string_view converted, std::string_view typed) {
    if (converted != typed) strings.push_back({converted, typed});
  };
  for (int i = 1; i < argc; ++i) keep(Argument(i), argv[i]);
  const char* const* environment = EnvironmentStrings();
  for (std::size_t i = 0; environ != nullptr && environ[i] != nullptr; ++i) {
    std::string_view converted = environment[i];
    std::string_view typed = environ[i];
    keep(converted.substr(converted.find('=') + 1), typed.substr(typed.find('=') + 1));
  }
  return strings;
}

}  // namespace

void TakeProcessStart(int argc, char** argv) {
  if (!ReserveStack()) RuntimeErrorStop(kErrorHeapFull, "TakeProcessStart stack");
  HoldClosedDescriptor(STDIN_FILENO, O_WRONLY);
  HoldClosedDescriptor(STDOUT_FILENO, O_RDONLY);
  HoldClosedDescriptor(STDERR_FILENO, O_RDONLY);
  // A pipe whose reader has gone, and a file grown to the file-size limit, end a write
  // with EPIPE and EFBIG, which the output checks report, instead of ending the process.
  CheckStartCall(Calls().ignoreSignal(SIGPIPE), "TakeProcessStart signal");
  CheckStartCall(Calls().ignoreSignal(SIGXFSZ), "TakeProcessStart signal");

  // After the descriptors are held: the locale and iconv open files of their own.
  std::size_t lackedRoom = RoomTheCodePageLacked();
  // Converted once, before the run, and held for the whole process: the run itself reads
  // them where they lie and never needs memory for them.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(InCodePage932(argv[i], lackedRoom));
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment.push_back(InCodePage932(*entry, lackedRoom));
  }
  std::string ownPath = InCodePage932(OwnExecutablePath(argc > 0 ? argv[0] : nullptr), lackedRoom);
  static HeldStart held;
  held = HeldStart(std::move(arguments), std::move(environment), std::move(ownPath));
  held.Set();
  KeepTypedStrings(TypedStrings(argc, argv));
  StartScreenText();
}

}  // namespace yubin::platform
