#include "platform/text_file.h"

#include <cstring>

namespace yubin::platform {
namespace {

// The reader of standard input: the process's own, or one an in-process run put there.
ReadFunction& StandardInputReader() {
  static ReadFunction read = ReadFromFile;
  return read;
}

// Reads the next block of the source. A CR is always written right after the block's last
// byte, so that FindCr needs no bound: a CR found there is no line end but the end of the
// block. The bytes the searches load past the sentinel are cleared, so that every byte they
// look at has been written.
// A Ctrl-Z is not looked for here but by the searches as they pass over the bytes (FindCr,
// the skip's search, TextAtEnd's look at the next byte), and the first to meet one ends the
// text there (EndAt): riding along costs the searches one compare more, where a memchr
// over each whole block would pass over every byte once more. TextFileBlocksForm's
// ACtrlZAnywhereEndsTheText and TextFileBlocks.NothingAfterACtrlZIsRead hold it to the
// rule.
[[gnu::noinline]] int FillBlock(TextFile& file) {
  if (file.sourceDone) return 0;
  std::size_t got = 0;
  char* block = file.block;
  if (int error = file.read(file.handle, block, kTextBlockSize, got)) return error;
  char* end = block + got;
  if (got == 0) file.sourceDone = true;
  *end = '\r';
  std::memset(end + 1, 0, kTextBlockStorage - kTextBlockSize - 1);
  file.next = block;
  file.end = end;
  return 0;
}

// Ctrl-Z is the end of the file wherever it stands: the block ends at `stop`, which becomes
// its sentinel, and nothing after it is ever read. Out of line, since it runs once a file at
// most: so ReadTextLine's common case stays small enough to be inlined into its callers.
[[gnu::noinline]] void EndAt(TextFile& file, const char* stop) {
  file.block[stop - file.block] = '\r';
  file.end = stop;
  file.sourceDone = true;
}

// The CR that ends the line under way at `from`, or `file.end` when the block holds none;
// a Ctrl-Z met first ends the text there and becomes `file.end`.
const char* FindCr(TextFile& file, const char* from) {
  const char* found = file.search.findLineEnd(from, file.end);
  if (*found == kCtrlZ) EndAt(file, found);
  return found;
}

// Ends the line at `cr`: passes the CR, and the LF after it when the block holds that byte
// (the sentinel is no LF). An LF that would open the next block is left to Ready, so
// `lfPending` is only ever on at the end of a block.
void PassLineEnd(TextFile& file, const char* cr) {
  file.next = cr + 1 + (cr[1] == '\n');
  file.lfPending = cr + 1 == file.end;
}

// The view of a line that ends at `cr` inside the block.
void TakeLine(TextFile& file, const char* cr, std::string_view& line) {
  std::size_t length = static_cast<std::size_t>(cr - file.next);
  line = std::string_view(file.next, length < kMaxLine ? length : kMaxLine);
  PassLineEnd(file, cr);
}

// True when the next byte of text stands in the block, past the LF of a CR LF.
bool Ready(TextFile& file) {
  if (file.next == file.end) return false;
  if (file.lfPending) {
    file.lfPending = false;
    if (*file.next == '\n' && ++file.next == file.end) return false;
  }
  return true;
}

// Brings the file to its next byte of text, reading blocks as needed; at the end of the
// file `next` stays equal to `end`.
[[gnu::noinline]] int Advance(TextFile& file) {
  while (!Ready(file)) {
    if (file.sourceDone) return 0;
    if (int error = FillBlock(file)) return error;
  }
  return 0;
}

void Hold(TextFile& file, std::size_t& heldLength, const char* from, const char* to) {
  std::size_t count = static_cast<std::size_t>(to - from);
  if (count > kMaxLine - heldLength) count = kMaxLine - heldLength;
  std::memcpy(file.held.data() + heldLength, from, count);
  heldLength += count;
}

// The rest of a line that the block ends inside (or the empty line at the end of the file):
// what fits is kept in `held` while the following blocks are read on to its CR.
[[gnu::noinline]] int ReadAcrossBlocks(TextFile& file, std::string_view& line) {
  std::size_t heldLength = 0;
  for (;;) {
    Hold(file, heldLength, file.next, file.end);
    file.next = file.end;
    if (int error = FillBlock(file)) return error;
    if (file.next == file.end) break;
    const char* cr = FindCr(file, file.next);
    if (cr != file.end) {
      Hold(file, heldLength, file.next, cr);
      PassLineEnd(file, cr);
      break;
    }
  }
  line = std::string_view(file.held.data(), heldLength);
  return 0;
}

// A line read when the block is used up, or holds no further CR.
[[gnu::noinline]] int ReadLineSlowly(TextFile& file, std::string_view& line) {
  if (int error = Advance(file)) return error;
  const char* cr = FindCr(file, file.next);
  if (cr == file.end) return ReadAcrossBlocks(file, line);
  TakeLine(file, cr, line);
  return 0;
}

}  // namespace

int OpenText(TextFile& file, std::string_view name) {
  if (file.handle != kNoFile) CloseText(file);
  if (name.empty()) {
    file.handle = kStandardInput;
    file.read = StandardInputReader();
  } else {
    file.read = ReadFromFile;
    if (int error = OpenForReading(name, file.handle)) return error;
  }
  file.next = file.end = file.block;
  file.sourceDone = false;
  file.lfPending = false;
  return 0;
}

// The common case of both calls, a line that ends inside the block, takes no call of its own.
int TextAtEnd(TextFile& file, bool& atEnd) {
  atEnd = true;
  if (file.handle == kNoFile) return kErrorNotOpenForInput;
  if (file.next == file.end) {
    if (int error = Advance(file)) return error;
  }
  if (*file.next == kCtrlZ) EndAt(file, file.next);
  atEnd = file.next == file.end;
  return 0;
}

int ReadTextLine(TextFile& file, std::string_view& line) {
  line = {};
  if (file.handle == kNoFile) return kErrorNotOpenForInput;
  if (file.next != file.end) {
    const char* cr = FindCr(file, file.next);
    if (cr != file.end) {
      TakeLine(file, cr, line);
      return 0;
    }
  }
  return ReadLineSlowly(file, line);
}

int SkipToLineBeginningWith(TextFile& file, char first) {
  if (file.handle == kNoFile) return kErrorNotOpenForInput;
  bool insideLine = false;  // the line under way began in an earlier block
  for (;;) {
    if (int error = Advance(file)) return error;
    const char* start = file.next;
    const char* end = file.end;
    if (start == end) return 0;
    if (insideLine) {
      const char* cr = FindCr(file, start);
      if (cr == file.end) {  // the block's end, or a Ctrl-Z that has ended the text
        file.next = cr;
        continue;
      }
      PassLineEnd(file, cr);
      insideLine = false;
      continue;
    }
    // A Ctrl-Z, here or where the search stops, is left to the next call to meet.
    if (*start == first || *start == kCtrlZ) return 0;
    const char* found = file.search.findLineStart(start, end, first);
    file.next = found;
    if (found != end) return 0;
    // The block is used up; where its last line ends decides how the next block begins.
    const char* last = end - 1;
    if (*last == '\r') {
      file.lfPending = true;
    } else if (!(*last == '\n' && last > start && last[-1] == '\r')) {
      insideLine = true;
    }
  }
}

int CloseText(TextFile& file) {
  if (file.handle == kNoFile) return kErrorFileNotOpen;
  int error = CloseFile(file.handle);
  file.handle = kNoFile;
  file.next = file.end = nullptr;
  return error;
}

void ReadStandardInputWith(ReadFunction read) {
  StandardInputReader() = read != nullptr ? read : ReadFromFile;
}

}  // namespace yubin::platform
