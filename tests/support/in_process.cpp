/*
 * Runs a step with its output captured and turns a thrown RunEnd into a result.
 */
#include "support/in_process.h"

#include "platform/process.h"
#include "platform/std_output.h"

namespace yubin::test {

InProcessResult RunInProcess(const std::function<void()>& step) {
  InProcessResult result;
  platform::CaptureOutput(&result.out);
  platform::ResetOutput();
  try {
    step();
  } catch (const platform::RunEnd& end) {
    result.ended = true;
    result.status = end.status;
  }
  // Flushed before the capture is dropped, so bytes still buffered reach result.out.
  platform::FlushOut();
  platform::CaptureOutput(nullptr);
  return result;
}

}  // namespace yubin::test
