// A text file read to its end through the platform's reader, as the scan reads it: the end
// test, then a line. The reader's tests compare what comes back with the DOS line model.
#pragma once

#include "platform/text_file.h"
#include "support/dos_line_model.h"

namespace yubin::test {

struct ReadLinesResult {
  Lines lines;    // every line read before the end or the first failed step
  int error = 0;  // that step's error number, or the close's; 0 when every step passed
};

// Reads every line of the open `file` and closes it.
ReadLinesResult ReadLines(platform::TextFile& file);

}  // namespace yubin::test
