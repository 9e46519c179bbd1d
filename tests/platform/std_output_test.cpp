#include "platform/std_output.h"

#include <gtest/gtest.h>

#include <string>

namespace yubin::platform {
namespace {

// No statement of the program writes this much, but the buffer must not be what limits a
// piece: one larger than the buffer goes out whole, in order, after what was buffered.
TEST(WriteOut, TakesAPieceLargerThanItsBufferWhole) {
  std::string piece;
  for (int i = 0; piece.size() < 200 * 1024; ++i) piece += std::to_string(i) + "\r\n";
  std::string out;
  ResetOutput();
  CaptureOutput(&out);
  WriteOut("first\r\n");
  WriteOut(piece);
  WriteOut("last\r\n");
  FlushOut();
  CaptureOutput(nullptr);
  EXPECT_TRUE(out == "first\r\n" + piece + "last\r\n") << out.size() << " bytes";
}

}  // namespace
}  // namespace yubin::platform
