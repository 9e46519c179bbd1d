#include "platform/host_files.h"

#include <cstdint>
#include <cstring>

#include "platform/dos/dos_calls.h"

namespace yubin::platform {
namespace {

constexpr std::uint16_t kOpenFile = 0x3D00;
constexpr std::uint16_t kReadOnly = 0;
constexpr std::uint16_t kReadWrite = 2;
constexpr std::uint16_t kCloseFile = 0x3E00;
constexpr std::uint16_t kReadFile = 0x3F00;
constexpr std::uint16_t kStandardInputHandle = 0;

// DOS reads the name itself: drive letters, "\" and letter case are its own. The name goes
// to it as an ASCIIZ string of at most 79 bytes.
int Open(std::string_view dosName, std::uint16_t mode, std::uint16_t& handle) {
  char name[kMaxFileName + 1];
  std::size_t size = dosName.size() < kMaxFileName ? dosName.size() : kMaxFileName;
  std::memcpy(name, dosName.data(), size);
  name[size] = '\0';
  dos::Registers r;
  r.ax = kOpenFile | mode;
  r.dx = dos::Offset(name);
  if (dos::Call(r)) return r.ax;
  handle = r.ax;
  return 0;
}

int Close(std::uint16_t handle) {
  dos::Registers r;
  r.ax = kCloseFile;
  r.bx = handle;
  return dos::Call(r) ? r.ax : 0;
}

}  // namespace

// A directory does not open as a file on DOS: the open itself refuses it.
int OpenForReading(std::string_view dosName, FileHandle& handle) {
  std::uint16_t opened = 0;
  if (int error = Open(dosName, kReadOnly, opened)) return error;
  handle = opened;
  return 0;
}

int ReadFromFile(FileHandle handle, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  dos::Registers r;
  r.ax = kReadFile;
  r.bx = handle == kStandardInput ? kStandardInputHandle : static_cast<std::uint16_t>(handle);
  r.cx = static_cast<std::uint16_t>(size < 0xFFFF ? size : 0xFFFF);
  r.dx = dos::Offset(buffer);
  if (dos::Call(r)) return r.ax;
  got = r.ax;
  return 0;
}

int CloseFile(FileHandle handle) {
  if (handle == kStandardInput) return 0;
  return Close(static_cast<std::uint16_t>(handle));
}

// A file whose read-only attribute is set does not open for writing.
int ProbeReadWrite(std::string_view dosName, bool& opened) {
  std::uint16_t handle = 0;
  opened = Open(dosName, kReadWrite, handle) == 0;
  return opened ? Close(handle) : 0;
}

}  // namespace yubin::platform
