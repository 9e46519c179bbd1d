#include "platform/std_output.h"

#include <cstring>
#include <string>

#include "platform/run_end.h"
#include "platform/screen_text.h"

namespace yubin::platform {
namespace {

// A host short of memory sets its own size (DOS: the whole program shares one 64 KiB segment).
#if defined(YUBIN_OUTPUT_BUFFER_SIZE)
constexpr std::size_t kBufferSize = YUBIN_OUTPUT_BUFFER_SIZE;
#else
constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
#endif

struct OutputState {
  char buffer[kBufferSize];
  std::size_t used = 0;
  std::size_t checked = 0;                 // buffer[0..checked) has passed an output check
  std::string_view lastSite = "WriteOut";  // sites are string literals
  std::string* sink = nullptr;
};

OutputState& State() {
  static OutputState state;
  return state;
}

// Writes buffer[0..used); returns the error number of a failed write, or of one that
// stopped taking bytes without naming an error.
int Write(OutputState& out, bool& checked) {
  checked = out.checked > 0;
  std::size_t size = out.used;
  out.used = out.checked = 0;
  if (size == 0) return 0;
#if !defined(YUBIN_BARE_HOST)  // a host without a heap has no capture
  if (out.sink != nullptr) {
    out.sink->append(out.buffer, size);
    return 0;
  }
#endif
  return ScreenTextOn() ? WriteScreenText(out.buffer, size)
                        : WriteStandardStream(false, out.buffer, size);
}

// A failure matters only when checked bytes were among those written.
void Drain(OutputState& out) {
  bool checked = false;
  int error = Write(out, checked);
  if (error != 0 && checked) OutputErrorStop(error, out.lastSite);
}

}  // namespace

void WriteOut(std::string_view bytes) {
  OutputState& out = State();
  if (bytes.size() > kBufferSize - out.used) Drain(out);
  if (bytes.size() > kBufferSize) {
    // No statement of the program writes this much (each writes a literal or a text of at
    // most 255 bytes), but the buffer is no reason to lose or overrun bytes: they go in pieces.
    while (!bytes.empty()) {
      std::size_t piece = bytes.size() < kBufferSize ? bytes.size() : kBufferSize;
      WriteOut(bytes.substr(0, piece));
      bytes.remove_prefix(piece);
    }
    return;
  }
  std::memcpy(out.buffer + out.used, bytes.data(), bytes.size());
  out.used += bytes.size();
}

std::size_t OutRoom() { return kBufferSize - State().used; }

void CheckOut(std::string_view site) {
  OutputState& out = State();
  out.checked = out.used;
  out.lastSite = site;
}

void FlushOut() { Drain(State()); }

void FinishOut() {
  FlushOut();
  // Every statement ends its output on a whole character, so only a cut the program never
  // makes leaves a lead byte held here. The byte was counted with the flush that carried it,
  // so a failure to show its "?" stops nothing.
  if (ScreenTextOn()) FinishScreenText();
}

int FlushOutQuietly() {
  bool checked = false;
  return Write(State(), checked);
}

#if !defined(YUBIN_BARE_HOST)
void CaptureOutput(std::string* sink) {
  FlushOut();
  State().sink = sink;
}
#endif

void ResetOutput() {
  OutputState& out = State();
  out.used = out.checked = 0;
}

void OutputErrorStop(int number, std::string_view site) {
  ResetOutput();
  RuntimeErrorLine line(number, site);
  WriteStandardStream(true, line.bytes, line.size);
  EndRun(number);
}

}  // namespace yubin::platform
