// An interposing library (LD_PRELOAD) that makes the Nth call into the C library fail, as a
// full disk, a vanished file or an exhausted heap would: YUBIN_FAIL_CALL=N, counting from
// the program's own first call, so that the loader's and the C++ runtime's start-up are
// left alone. The call that fails is written to the file YUBIN_FAIL_REPORT names, as its
// function and the object and offset it was called from; a run that makes fewer than N
// calls leaves the file empty. The calls: open, read, write, close, stat, opendir, iconv
// and the heap's, each failing with the error a real fault of its kind gives.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The C library's own names, which the definitions below call or take the place of.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

namespace {

long failAt = 0;  // 0: nothing fails
long calls = 0;
bool armed = false;
const char* reportPath = nullptr;
std::uintptr_t programStart = 0;
std::uintptr_t programEnd = 0;

int FindProgram(dl_phdr_info* info, std::size_t, void*) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (programStart == 0 || start < programStart) programStart = start;
    if (start + segment.p_memsz > programEnd) programEnd = start + segment.p_memsz;
  }
  return 1;  // the first object is the program
}

[[gnu::constructor]] void Start() {
  const char* at = std::getenv("YUBIN_FAIL_CALL");
  failAt = at != nullptr ? std::atol(at) : 0;
  reportPath = std::getenv("YUBIN_FAIL_REPORT");
  dl_iterate_phdr(FindProgram, nullptr);
}

void Report(const char* function, void* caller) {
  char line[512];
  Dl_info where{};
  const char* object = "?";
  std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(caller);
  if (dladdr(caller, &where) != 0 && where.dli_fname != nullptr) {
    object = std::strrchr(where.dli_fname, '/') != nullptr ? std::strrchr(where.dli_fname, '/') + 1
                                                           : where.dli_fname;
    offset -= reinterpret_cast<std::uintptr_t>(where.dli_fbase);
  }
  int size = std::snprintf(line, sizeof line, "%s %s+%#lx\n", function, object,
                           static_cast<unsigned long>(offset));
  if (reportPath == nullptr || size <= 0) return;
  long fd =
      syscall(SYS_openat, AT_FDCWD, reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  syscall(SYS_write, fd, line, static_cast<std::size_t>(size));
  syscall(SYS_close, fd);
}

// True when this call is the one to fail; sets errno to `error` for it.
bool Fails(const char* function, void* caller, int error) {
  if (failAt == 0) return false;
  if (!armed) {
    auto at = reinterpret_cast<std::uintptr_t>(caller);
    if (at < programStart || at >= programEnd) return false;
    armed = true;
  }
  if (++calls != failAt) return false;
  Report(function, caller);
  errno = error;
  return true;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

#define CALLER __builtin_return_address(0)

// open and open64 alike: the mode is there only where the flags create a file.
using OpenCall = int (*)(const char*, int, ...);
int OpenOrFail(OpenCall next, void* caller, const char* path, int flags, va_list args) {
  mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
  if (Fails("open", caller, EIO)) return -1;
  return next(path, flags, mode);
}

}  // namespace

// The C library's own names and forms, which these take the place of.
// NOLINTBEGIN
extern "C" {

void* malloc(std::size_t size) {
  if (Fails("malloc", CALLER, ENOMEM)) return nullptr;
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  if (Fails("calloc", CALLER, ENOMEM)) return nullptr;
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
  if (Fails("realloc", CALLER, ENOMEM)) return nullptr;
  return __libc_realloc(block, size);
}

int open(const char* path, int flags, ...) {
  static auto next = Next<OpenCall>("open");
  va_list args;
  va_start(args, flags);
  int fd = OpenOrFail(next, CALLER, path, flags, args);
  va_end(args);
  return fd;
}

int open64(const char* path, int flags, ...) {
  static auto next = Next<OpenCall>("open64");
  va_list args;
  va_start(args, flags);
  int fd = OpenOrFail(next, CALLER, path, flags, args);
  va_end(args);
  return fd;
}

// open's checked form, which a fortified build calls.
int __open_2(const char* path, int flags) {
  if (Fails("open", CALLER, EIO)) return -1;
  static auto next = Next<int (*)(const char*, int)>("__open_2");
  return next(path, flags);
}

ssize_t read(int fd, void* bytes, std::size_t size) {
  if (Fails("read", CALLER, EIO)) return -1;
  static auto next = Next<ssize_t (*)(int, void*, std::size_t)>("read");
  return next(fd, bytes, size);
}

ssize_t write(int fd, const void* bytes, std::size_t size) {
  if (Fails("write", CALLER, EIO)) return -1;
  static auto next = Next<ssize_t (*)(int, const void*, std::size_t)>("write");
  return next(fd, bytes, size);
}

int close(int fd) {
  if (Fails("close", CALLER, EIO)) return -1;
  static auto next = Next<int (*)(int)>("close");
  return next(fd);
}

int stat(const char* path, struct stat* info) {
  if (Fails("stat", CALLER, EIO)) return -1;
  static auto next = Next<int (*)(const char*, struct stat*)>("stat");
  return next(path, info);
}

int lstat(const char* path, struct stat* info) {
  if (Fails("lstat", CALLER, EIO)) return -1;
  static auto next = Next<int (*)(const char*, struct stat*)>("lstat");
  return next(path, info);
}

int fstat(int fd, struct stat* info) {
  if (Fails("fstat", CALLER, EIO)) return -1;
  static auto next = Next<int (*)(int, struct stat*)>("fstat");
  return next(fd, info);
}

DIR* opendir(const char* path) {
  if (Fails("opendir", CALLER, EIO)) return nullptr;
  static auto next = Next<DIR* (*)(const char*)>("opendir");
  return next(path);
}

iconv_t iconv_open(const char* to, const char* from) {
  if (Fails("iconv_open", CALLER, ENOMEM)) return reinterpret_cast<iconv_t>(-1);
  static auto next = Next<iconv_t (*)(const char*, const char*)>("iconv_open");
  return next(to, from);
}

// iconv fails only for its input: a character that is not valid or has no counterpart.
std::size_t iconv(iconv_t cd, char** in, std::size_t* left, char** out, std::size_t* room) {
  if (in != nullptr && *in != nullptr && Fails("iconv", CALLER, EILSEQ)) {
    return static_cast<std::size_t>(-1);
  }
  static auto next =
      Next<std::size_t (*)(iconv_t, char**, std::size_t*, char**, std::size_t*)>("iconv");
  return next(cd, in, left, out, room);
}

}  // extern "C"
// NOLINTEND
