// Standard output, buffered and byte-exact. A statement's bytes go out with WriteOut; an
// output check (CheckOut) marks them as checked. A failed write of checked bytes, found at
// any flush, is the runtime error stop with the system's error number (101 when the system
// took no byte and named no error), reported on standard error; a failed write of
// unchecked bytes is ignored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yubin::platform {

void WriteOut(std::string_view bytes);
// How many bytes WriteOut takes now without first writing out what is buffered.
std::size_t OutRoom();
// `site` names the step in a runtime error line; it must outlive the run (a literal).
void CheckOut(std::string_view site);
// Writes out what is buffered; a failure of checked bytes stops the run as above.
void FlushOut();
// The same without the stop: returns 0 or the error number (for the stops themselves).
int FlushOutQuietly();
// The last flush of a run: also shows a lead byte held back at a screen (screen_text.h).
void FinishOut();

// Tests and in-process runs collect standard output in a string; nullptr restores fd 1.
void CaptureOutput(std::string* sink);
// Forgets buffered bytes and check state (for a fresh in-process run).
void ResetOutput();

// The host's part (posix/std_output.cpp, windows/std_output.cpp), under the buffer: write to
// standard output (or, with toError, standard error) until every byte is taken, going on after a
// part, an interruption or a wait for a non-blocking stream. Returns 0, the system's error number,
// or kErrorShortWrite when a call took nothing and named no error.
int WriteStandardStream(bool toError, const char* bytes, std::size_t size);

// The stop for a failed write of checked bytes: forgets what is buffered, writes the
// runtime error line to standard error and ends the run with `number`.
[[noreturn]] void OutputErrorStop(int number, std::string_view site);

}  // namespace yubin::platform
