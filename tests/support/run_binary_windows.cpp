// The Win32 twin of run_binary.cpp: the binary starts through CreateProcessW with an explicit
// environment block (nothing inherited, in the order given) and pipes for its standard streams.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

#include "support/run_binary.h"

namespace yubin::test {
namespace {

std::string MakeTempDir() {
  char base[MAX_PATH + 1];
  DWORD length = ::GetTempPathA(sizeof base, base);
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("GetTempPath failed");
  // Letters and digits only, so the path below the temporary folder holds no dot.
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = std::string(base, length) + "yubintest";
    for (int i = 0; i < 6; ++i) path += kLetters[random() % (sizeof kLetters - 1)];
    if (::CreateDirectoryA(path.c_str(), nullptr)) return path;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot create a temporary folder");
}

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

void ReadAll(HANDLE from, std::string& into) {
  char buffer[65536];
  DWORD n = 0;
  while (::ReadFile(from, buffer, sizeof buffer, &n, nullptr) && n > 0) into.append(buffer, n);
}

}  // namespace

TempDir::TempDir() : path_(MakeTempDir()) {}

TempDir::~TempDir() {
  std::error_code ignored;
  // Files made read-only by a test still go.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    ::SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  std::filesystem::remove_all(path_, ignored);
}

const std::string& BinaryPath() {
  static TempDir* home = new TempDir();  // lives for the whole test program
  static std::string path = [] {
    std::string target = home->path() + "\\bin\\yubin.exe";
    std::filesystem::create_directories(home->path() + "\\bin");
    std::filesystem::copy_file(YUBIN_BINARY, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
  }();
  return path;
}

RunResult RunYubin(const RunOptions& options) {
  const std::string& binary = BinaryPath();
  std::string commandLine;
  AppendQuoted(commandLine, binary);
  for (const std::string& argument : options.args) {
    commandLine += ' ';
    AppendQuoted(commandLine, argument);
  }
  std::string environment;
  for (const std::string& entry : options.env) {
    environment += entry;
    environment += '\0';
  }
  environment += '\0';
  if (options.env.empty()) environment += '\0';

  Pipe in = MakePipe(true);
  Pipe out = MakePipe(false);
  Pipe err = MakePipe(false);
  HANDLE childOut = out.write;
  if (!options.stdoutPath.empty()) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    childOut =
        ::CreateFileA(options.stdoutPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (childOut == INVALID_HANDLE_VALUE)
      throw std::runtime_error("cannot create " + options.stdoutPath);
  }

  std::wstring wideBinary = FromCodePage932(binary);
  std::wstring wideCommandLine = FromCodePage932(commandLine);
  std::wstring wideEnvironment = FromCodePage932(environment);
  std::wstring wideCwd = FromCodePage932(options.cwd);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  // A closed stream is a missing handle, which the child's calls refuse as invalid. The child
  // gets no console, which would otherwise stand in for a missing handle.
  startup.hStdInput = options.closeStdin ? nullptr : in.read;
  startup.hStdOutput = options.closeStdout ? nullptr : childOut;
  startup.hStdError = err.write;
  PROCESS_INFORMATION process{};
  BOOL started = FALSE;
  DWORD startError = 0;
  // Under wine a start now and then fails with an internal error while many tests start
  // processes at once; the start is tried again, and a binary that cannot start fails each time.
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) ::Sleep(200);
    started =
        ::CreateProcessW(wideBinary.c_str(), wideCommandLine.data(), nullptr, nullptr, TRUE,
                         DETACHED_PROCESS | CREATE_UNICODE_ENVIRONMENT, wideEnvironment.data(),
                         options.cwd.empty() ? nullptr : wideCwd.c_str(), &startup, &process);
    startError = ::GetLastError();
  }
  Close(in.read);
  Close(out.write);
  Close(err.write);
  if (childOut != out.write && !options.stdoutPath.empty()) Close(childOut);
  if (!started) {
    Close(in.write);
    Close(out.read);
    Close(err.read);
    throw std::runtime_error("CreateProcess failed: " + std::to_string(startError));
  }

  RunResult result;
  // The child may leave before it has read all its input; the writer then simply stops.
  std::thread writer([&] {
    std::size_t written = 0;
    while (written < options.input.size()) {
      DWORD piece =
          static_cast<DWORD>(std::min<std::size_t>(options.input.size() - written, 65536));
      DWORD n = 0;
      if (!::WriteFile(in.write, options.input.data() + written, piece, &n, nullptr)) break;
      written += n;
    }
    Close(in.write);
  });
  std::thread errReader([&] { ReadAll(err.read, result.err); });
  ReadAll(out.read, result.out);
  errReader.join();
  writer.join();
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  // A crash ends the child with its exception code (0xC0000005 and the like), which stays
  // apart from every status the program itself gives.
  result.status = static_cast<int>(code);
  Close(process.hProcess);
  Close(process.hThread);
  Close(out.read);
  Close(err.read);
  return result;
}

}  // namespace yubin::test
