#include "platform/text_file.h"

#include <cstring>

namespace yubin::platform {
namespace {

constexpr std::size_t kBlockSize = 128 * 1024;
constexpr char kCtrlZ = 26;

struct ServedInput {
  const std::string_view* bytes = nullptr;
  std::size_t offset = 0;
};

ServedInput& Served() {
  static ServedInput served;
  return served;
}

int ReadServedInput(FileHandle, char* buffer, std::size_t size, std::size_t& got) {
  ServedInput& served = Served();
  std::size_t left = served.bytes->size() - served.offset;
  got = size < left ? size : left;
  if (got == 0) return 0;
  std::memcpy(buffer, served.bytes->data() + served.offset, got);
  served.offset += got;
  return 0;
}

int FillBlock(TextFile& file) {
  if (file.sourceDone) return 0;
  std::size_t got = 0;
  if (int error = file.read(file.handle, file.block.get(), kBlockSize, got)) return error;
  file.next = file.block.get();
  file.end = file.next + got;
  if (got == 0) file.sourceDone = true;
  // Ctrl-Z is the end of the file wherever it stands; nothing after it is ever read.
  if (const void* stop = std::memchr(file.next, kCtrlZ, got)) {
    file.end = static_cast<const char*>(stop);
    file.sourceDone = true;
  }
  return 0;
}

// Brings the file to its next byte of text: past the LF of a CR LF, onto a fresh block.
int Advance(TextFile& file) {
  for (;;) {
    if (file.next == file.end) {
      if (file.sourceDone) return 0;
      if (int error = FillBlock(file)) return error;
      continue;
    }
    if (file.lfPending) {
      file.lfPending = false;
      if (*file.next == '\n') {
        ++file.next;
        continue;
      }
    }
    return 0;
  }
}

void Hold(TextFile& file, std::size_t& heldLength, const char* from, const char* to) {
  std::size_t count = static_cast<std::size_t>(to - from);
  if (count > kMaxLine - heldLength) count = kMaxLine - heldLength;
  std::memcpy(file.held.data() + heldLength, from, count);
  heldLength += count;
}

}  // namespace

int OpenText(TextFile& file, std::string_view name) {
  if (file.handle != kNoFile) CloseText(file);
  if (name.empty()) {
    file.handle = kStandardInput;
    if (Served().bytes != nullptr) file.read = ReadServedInput;
  } else {
    if (file.read == ReadServedInput) file.read = ReadFromFile;
    if (int error = OpenForReading(name, file.handle)) return error;
  }
  if (!file.block) file.block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  file.next = file.end = file.block.get();
  file.sourceDone = false;
  file.lfPending = false;
  return 0;
}

int TextAtEnd(TextFile& file, bool& atEnd) {
  atEnd = true;
  if (file.handle == kNoFile) return kErrorNotOpenForInput;
  if (int error = Advance(file)) return error;
  atEnd = file.next == file.end;
  return 0;
}

int ReadTextLine(TextFile& file, std::string_view& line) {
  line = {};
  if (file.handle == kNoFile) return kErrorNotOpenForInput;
  if (int error = Advance(file)) return error;
  const char* start = file.next;
  std::size_t heldLength = 0;
  bool held = false;
  for (;;) {
    if (file.next == file.end) {
      // The block ends inside the line: keep what fits and read on to its CR.
      Hold(file, heldLength, start, file.end);
      held = true;
      if (int error = FillBlock(file)) return error;
      if (file.next == file.end) break;
      start = file.next;
      continue;
    }
    const void* found = std::memchr(file.next, '\r', static_cast<std::size_t>(file.end - file.next));
    if (found == nullptr) {
      file.next = file.end;
      continue;
    }
    const char* cr = static_cast<const char*>(found);
    file.next = cr + 1;
    file.lfPending = true;
    if (!held) {
      std::size_t length = static_cast<std::size_t>(cr - start);
      line = std::string_view(start, length < kMaxLine ? length : kMaxLine);
      return 0;
    }
    Hold(file, heldLength, start, cr);
    break;
  }
  line = std::string_view(file.held.data(), heldLength);
  return 0;
}

int CloseText(TextFile& file) {
  if (file.handle == kNoFile) return kErrorFileNotOpen;
  int error = CloseFile(file.handle);
  file.handle = kNoFile;
  file.next = file.end = nullptr;
  return error;
}

void ServeStandardInput(const std::string_view* bytes) { Served() = ServedInput{bytes, 0}; }

}  // namespace yubin::platform
