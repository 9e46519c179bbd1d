#include "support/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#if __has_include(<pty.h>)
#include <pty.h>
#else
#include <util.h>  // openpty on the BSDs and macOS
#endif
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace yubin::test {
namespace {

std::string MakeTempDir() {
  // mkdtemp fills the X's with letters and digits only, so the path holds no dot.
  std::string pattern = "/tmp/yubintestXXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Terminal runs: a pseudo-terminal whose line discipline passes the bytes unchanged.
void OpenRawTerminal(int& controller, int& terminal) {
  if (::openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty");
  }
  termios mode;
  ::tcgetattr(terminal, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(terminal, TCSANOW, &mode);
}

}  // namespace

TempDir::TempDir() : path_(MakeTempDir()) {}

TempDir::~TempDir() {
  std::error_code ignored;
  // Folders made read-only by a test still go.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

const std::string& BinaryPath() {
  static TempDir* home = new TempDir();  // lives for the whole test program
  static std::string path = [] {
    std::string target = home->path() + "/bin/yubin";
    std::filesystem::create_directories(home->path() + "/bin");
    std::filesystem::copy_file(YUBIN_BINARY, target,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(target, std::filesystem::perms::owner_all);
    return target;
  }();
  return path;
}

RunResult RunYubin(const RunOptions& options) {
  ::signal(SIGPIPE, SIG_IGN);  // the child may leave before it has read all its input
  const std::string& binary = BinaryPath();
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe");

  std::vector<std::string> argStrings{binary};
  argStrings.insert(argStrings.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv, envp;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = options.env;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int controller = -1, terminal = -1;  // terminal runs
  if (options.terminal) OpenRawTerminal(controller, terminal);

  pid_t pid = ::fork();
  if (pid == 0) {
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
    ::dup2(in[0], 0);
    if (!options.stdoutPath.empty()) {
      int fd = ::open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
    } else {
      ::dup2(options.terminal ? terminal : out[1], 1);
    }
    ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], controller, terminal}) {
      if (fd >= 0) ::close(fd);
    }
    if (options.closeStdin) ::close(0);
    if (options.closeStdout) ::close(1);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(binary.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  int output = out[0];
  if (options.terminal) {
    ::close(terminal);
    ::close(out[0]);
    output = controller;
  }

  RunResult result;
  std::size_t written = 0;
  bool inputOpen = true;
  if (options.input.empty()) {
    ::close(in[1]);
    inputOpen = false;
  } else {
    SetNonBlocking(in[1]);
  }
  SetNonBlocking(output);
  SetNonBlocking(err[0]);
  bool outOpen = true, errOpen = true, hungUp = false;
  char buffer[65536];
  while (outOpen || errOpen) {
    std::vector<pollfd> fds;
    if (outOpen) fds.push_back({output, POLLIN, 0});
    if (errOpen) fds.push_back({err[0], POLLIN, 0});
    if (inputOpen) fds.push_back({in[1], POLLOUT, 0});
    ::poll(fds.data(), fds.size(), -1);
    for (const pollfd& p : fds) {
      if (p.revents == 0) continue;
      if (p.fd == in[1]) {
        ssize_t n = ::write(in[1], options.input.data() + written, options.input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (n < 0 && errno != EAGAIN) written = options.input.size();
        if (written == options.input.size()) {
          ::close(in[1]);
          inputOpen = false;
        }
        if (options.hangUpAfterInput > 0 && written >= options.hangUpAfterInput && outOpen) {
          ::close(output);
          outOpen = false;
          hungUp = true;
        }
        continue;
      }
      ssize_t n = ::read(p.fd, buffer, sizeof buffer);
      if (n > 0) {
        (p.fd == output ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EAGAIN) {
        // A terminal's other end reads EIO once the child has closed the terminal.
        (p.fd == output ? outOpen : errOpen) = false;
      }
    }
  }
  if (inputOpen) ::close(in[1]);
  if (!hungUp) ::close(output);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace yubin::test
