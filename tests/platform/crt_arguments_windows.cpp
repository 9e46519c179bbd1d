// A helper for command_line_split_windows_test: writes main's argv as the C runtime split its
// command line, each word ended by a NUL. Wildcards are not expanded, as in yubin.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>

extern "C" {
int _dowildcard = 0;  // NOLINT(readability-identifier-naming): the C runtime reads this name
}

int main(int argc, char** argv) {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  for (int i = 0; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, stdout);
  return 0;
}
