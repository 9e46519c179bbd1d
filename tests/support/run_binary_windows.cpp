// The Win32 twin of run_binary.cpp: the binary starts through CreateProcessW with an explicit
// environment block (nothing inherited, in the order given) and pipes for its standard streams.
// The faults that need the POSIX process calls (a vanished reader, a terminal, another user,
// the child hook) and the start without the wait are not offered here.
#include "support/run_binary.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace yubin::test {
namespace {

// One argument as the C runtime's parser reads it back: quoted when it holds a blank or a
// quote or is empty; backslashes are doubled only where a quote follows them.
void AppendQuoted(std::string& line, const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    line += argument;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    line.append(backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, '\\');
  line += '"';
}

// Code page 932 runs: the arguments, the environment and the folders of a run are the bytes a
// Japanese system would hand over, given to the system as UTF-16 (as the program takes them
// back), so that they arrive the same whatever this system's ANSI code page.
std::wstring FromCodePage932(const std::string& bytes) {
  if (bytes.empty()) return std::wstring();
  int size =
      ::MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

// A pipe whose child end is inheritable and whose parent end is not.
Pipe MakePipe(bool childReads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Pipe pipe;
  if (!::CreatePipe(&pipe.read, &pipe.write, &inherit, 0)) throw std::runtime_error("CreatePipe");
  ::SetHandleInformation(childReads ? pipe.write : pipe.read, HANDLE_FLAG_INHERIT, 0);
  return pipe;
}

void Close(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  handle = nullptr;
}

void PutInNoWaitMode(HANDLE pipe) {
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  if (!::SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr)) {
    throw std::runtime_error("SetNamedPipeHandleState");
  }
}

void ReadAll(HANDLE from, std::string& into) {
  char buffer[65536];
  DWORD n = 0;
  while (::ReadFile(from, buffer, sizeof buffer, &n, nullptr) && n > 0) into.append(buffer, n);
}

// Options that need the POSIX process calls have no meaning here; a test that sets them
// must not pass as if they had been honoured.
void RefuseUnsupported(const RunOptions& options) {
  if (options.readerGone || options.stdoutTerminal || !options.user.empty() || options.inChild) {
    throw std::logic_error(
        "RunOptions: readerGone, stdoutTerminal, user and inChild are POSIX only");
  }
  if (options.closeStdout && !options.stdoutPath.empty()) {
    throw std::logic_error("RunOptions: more than one place for standard output");
  }
}

// The command line as the C runtime of the child splits it back into these arguments.
std::string CommandLine(const std::string& binary, const std::vector<std::string>& args) {
  std::string line;
  AppendQuoted(line, binary);
  for (const std::string& argument : args) {
    line += ' ';
    AppendQuoted(line, argument);
  }
  return line;
}

// The NAME=value strings in UTF-16, those of `env` and then those of `wideEnv`, each ended by a
// NUL, then the NUL that ends the block; an empty block is two NULs.
std::wstring EnvironmentBlock(const RunOptions& options) {
  std::wstring block;
  for (const std::string& entry : options.env) block += FromCodePage932(entry) + L'\0';
  for (const std::wstring& entry : options.wideEnv) block += entry + L'\0';
  block += L'\0';
  if (options.env.empty() && options.wideEnv.empty()) block += L'\0';
  return block;
}

// The three standard streams of a run: the test's ends, and the child's, which are closed in
// the test once the child holds them.
struct Streams {
  Pipe in;
  Pipe out;
  Pipe err;
  HANDLE childOut = nullptr;  // out.write, or the file standard output goes to
  bool ownFile = false;       // childOut is that file

  explicit Streams(const RunOptions& options)
      : in(MakePipe(true)), out(MakePipe(false)), err(MakePipe(false)), childOut(out.write) {
    // The mode is the child's end's own: the test's ends wait as usual.
    if (options.noWaitInput) PutInNoWaitMode(in.read);
    if (options.noWaitOutput) PutInNoWaitMode(out.write);
    if (options.stdoutPath.empty()) return;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    childOut =
        ::CreateFileA(options.stdoutPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (childOut == INVALID_HANDLE_VALUE) {
      CloseAll();
      throw std::runtime_error("cannot create " + options.stdoutPath);
    }
    ownFile = true;
  }
  Streams(const Streams&) = delete;
  Streams& operator=(const Streams&) = delete;
  ~Streams() { CloseAll(); }

  void CloseChildEnds() {
    Close(in.read);
    Close(out.write);
    Close(err.write);
    if (ownFile) Close(childOut);
    childOut = nullptr;
  }
  void CloseAll() {
    CloseChildEnds();
    Close(in.write);
    Close(out.read);
    Close(err.read);
  }
};

// Starts the child on the streams' child ends. A closed stream is a missing handle, which the
// child's calls refuse as invalid; the child gets no console, which would otherwise stand in
// for a missing handle.
PROCESS_INFORMATION StartChild(const RunOptions& options, const std::string& binary,
                               const Streams& streams) {
  std::wstring wideBinary = FromCodePage932(binary);
  std::wstring commandLine = FromCodePage932(CommandLine(binary, options.args));
  std::wstring environment = EnvironmentBlock(options);
  std::wstring cwd = FromCodePage932(options.cwd);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = options.closeStdin ? nullptr : streams.in.read;
  startup.hStdOutput = options.closeStdout ? nullptr : streams.childOut;
  startup.hStdError = streams.err.write;
  PROCESS_INFORMATION process{};
  DWORD startError = 0;
  // Under wine a start now and then fails with an internal error while many tests start
  // processes at once; the start is tried again, and a binary that cannot start fails each time.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt > 0) ::Sleep(200);
    if (::CreateProcessW(wideBinary.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                         DETACHED_PROCESS | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                         options.cwd.empty() ? nullptr : cwd.c_str(), &startup, &process)) {
      return process;
    }
    startError = ::GetLastError();
  }
  throw std::runtime_error("CreateProcess failed: " + std::to_string(startError));
}

// Writes the input and collects both outputs to their ends: the input and standard error on
// threads of their own, so that no full pipe holds up the others. The child may leave before
// it has read all its input; the writer then simply stops.
void Exchange(const RunOptions& options, Streams& streams, RunResult& result) {
  std::thread writer([&] {
    ::Sleep(static_cast<DWORD>(options.peerLateMilliseconds));
    std::size_t written = 0;
    while (written < options.input.size()) {
      DWORD piece =
          static_cast<DWORD>(std::min<std::size_t>(options.input.size() - written, 65536));
      DWORD n = 0;
      if (!::WriteFile(streams.in.write, options.input.data() + written, piece, &n, nullptr)) {
        break;
      }
      written += n;
    }
    Close(streams.in.write);
  });
  std::thread errReader([&] { ReadAll(streams.err.read, result.err); });
  ::Sleep(static_cast<DWORD>(options.peerLateMilliseconds));
  ReadAll(streams.out.read, result.out);
  errReader.join();
  writer.join();
}

// A crash ends the child with its exception code (0xC0000005 and the like), which stays apart
// from every status the program itself gives.
int WaitForStatus(PROCESS_INFORMATION& process) {
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  Close(process.hProcess);
  Close(process.hThread);
  return static_cast<int>(code);
}

}  // namespace

const std::string& BinaryPath() {
  // Destroyed at exit like every static object, which removes the folder with the copy.
  static const TempDir home;
  static const std::string path = [] {
    std::string target = home.path() + "\\yubin.exe";
    std::filesystem::copy_file(YUBIN_BINARY, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
  }();
  return path;
}

RunResult RunBinary(const RunOptions& options) {
  RefuseUnsupported(options);
  Streams streams(options);
  PROCESS_INFORMATION process =
      StartChild(options, options.binary.empty() ? BinaryPath() : options.binary, streams);
  streams.CloseChildEnds();
  RunResult result;
  Exchange(options, streams, result);
  result.status = WaitForStatus(process);
  return result;
}

}  // namespace yubin::test
