#include "support/run_binary.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace yubin::test {
namespace {

namespace fs = std::filesystem;

// The program takes its name from its own path up to the first dot, and a run as another
// user executes the copy by its path, so the copy lies under the temporary folder only where
// no dot stands on the way and every user may pass; under /tmp otherwise (`mktemp -d` makes
// TMPDIR "/tmp/tmp.XXXXXXXXXX" with mode 0700).
bool SuitsTheCopy(const std::string& base) {
  std::error_code unresolved;
  fs::path real = fs::canonical(base, unresolved);
  if (unresolved || real.string().find('.') != std::string::npos) return false;
  for (fs::path folder = real;; folder = folder.parent_path()) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
    if (folder == folder.root_path()) return true;
  }
}

std::string BinaryBase() {
  std::string base = TemporaryBase();
  return SuitsTheCopy(base) ? base : "/tmp";
}

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  return {ends[0], ends[1]};
}

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void SetNonBlocking(int fd) {
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

struct User {
  uid_t uid;
  gid_t gid;
};

User FindUser(const std::string& name) {
  const passwd* entry = ::getpwnam(name.c_str());
  if (entry == nullptr) throw std::runtime_error("no user " + name);
  return {entry->pw_uid, entry->pw_gid};
}

void CheckOptions(const RunOptions& options) {
  int chosen = int{options.closeStdout} + int{!options.stdoutPath.empty()} +
               int{options.readerGone} + int{options.stdoutTerminal};
  if (chosen > 1) throw std::logic_error("RunOptions: more than one place for standard output");
  // A test that sets them must not pass as if they had been honoured.
  if (options.noWaitInput || options.noWaitOutput || options.peerLateMilliseconds != 0 ||
      !options.wideEnv.empty()) {
    throw std::logic_error(
        "RunOptions: no-wait pipes, a late peer and a wide environment are Windows only");
  }
}

// The test's end of a pseudo-terminal whose other end becomes the child's standard output.
void OpenTerminal(int& master, int& slave) {
  termios raw{};
  ::cfmakeraw(&raw);
  if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
}

// In the child: exits with 125 when the user cannot be taken, 126 when the folder cannot be
// entered, 127 when the binary cannot be run.
[[noreturn]] void BecomeBinary(const RunOptions& options, const char* binary, int in, int out,
                               int err, const User* user, char* const* argv, char* const* envp) {
  if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
  if (in >= 0) ::dup2(in, STDIN_FILENO);
  if (out >= 0) ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  if (options.closeStdin) ::close(STDIN_FILENO);
  if (options.closeStdout) ::close(STDOUT_FILENO);
  ::signal(SIGPIPE, SIG_DFL);  // the tests ignore it, and ignoring is inherited
  if (user != nullptr &&
      (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0)) {
    ::_exit(125);
  }
  if (options.inChild) options.inChild();
  ::execve(binary, argv, envp);
  ::_exit(127);
}

}  // namespace

const std::string& BinaryPath() {
  // Destroyed at exit like every static object, which removes the folder with the copy.
  static const TempDir home(BinaryBase());
  static const std::string path = [] {
    std::string target = home.path() + "/yubin";
    fs::copy_file(YUBIN_BINARY, target, fs::copy_options::overwrite_existing);
    // Every user may reach and run it: runs as another user execute this copy.
    fs::permissions(home.path(), fs::perms(0755));
    fs::permissions(target, fs::perms(0755));
    return target;
  }();
  return path;
}

Child StartBinary(const RunOptions& options) {
  CheckOptions(options);
  ::signal(SIGPIPE, SIG_IGN);  // the child may leave before it has read all its input
  User user{};
  if (!options.user.empty()) user = FindUser(options.user);

  const std::string& binary = options.binary.empty() ? BinaryPath() : options.binary;
  std::vector<std::string> argStrings{binary};
  argStrings.insert(argStrings.end(), options.args.begin(), options.args.end());
  std::vector<std::string> envStrings = options.env;
  std::vector<char*> argv, envp;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  Pipe err = MakePipe();
  Pipe in;
  if (!options.closeStdin) in = MakePipe();
  Pipe out;
  if (!options.stdoutPath.empty()) {
    out.write = ::open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out.write < 0) throw std::runtime_error("cannot create " + options.stdoutPath);
  } else if (options.stdoutTerminal) {
    OpenTerminal(out.read, out.write);
  } else if (!options.closeStdout) {
    out = MakePipe();
    if (options.readerGone) Close(out.read);
  }

  pid_t pid = ::fork();
  if (pid == 0) {
    BecomeBinary(options, binary.c_str(), in.read, out.write, err.write,
                 options.user.empty() ? nullptr : &user, argv.data(), envp.data());
  }
  Close(in.read);
  Close(out.write);
  Close(err.write);
  if (pid < 0) {
    Close(in.write);
    Close(out.read);
    Close(err.read);
    throw std::runtime_error("fork failed");
  }
  return Child{pid, in.write, out.read, err.read, options.input};
}

RunResult WaitBinary(Child& child) {
  RunResult result;
  std::size_t written = 0;
  if (child.pendingInput.empty()) Close(child.input);
  for (int fd : {child.input, child.output, child.errors}) SetNonBlocking(fd);
  char buffer[65536];
  while (child.output >= 0 || child.errors >= 0 || child.input >= 0) {
    std::vector<pollfd> fds;
    if (child.output >= 0) fds.push_back({child.output, POLLIN, 0});
    if (child.errors >= 0) fds.push_back({child.errors, POLLIN, 0});
    if (child.input >= 0) fds.push_back({child.input, POLLOUT, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    for (const pollfd& p : fds) {
      if (p.revents == 0) continue;
      if (p.fd == child.input) {
        ssize_t n = ::write(child.input, child.pendingInput.data() + written,
                            child.pendingInput.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        // A child that has stopped reading takes no more.
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == child.pendingInput.size()) {
          Close(child.input);
        }
        continue;
      }
      ssize_t n = ::read(p.fd, buffer, sizeof buffer);
      if (n > 0) {
        (p.fd == child.output ? result.out : result.err)
            .append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        // A terminal whose other end is closed everywhere reads EIO rather than the end.
        Close(p.fd == child.output ? child.output : child.errors);
      }
    }
    // The input is no reason to wait once the child has closed both outputs.
    if (child.output < 0 && child.errors < 0) Close(child.input);
  }
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

RunResult RunBinary(const RunOptions& options) {
  Child child = StartBinary(options);
  return WaitBinary(child);
}

}  // namespace yubin::test
