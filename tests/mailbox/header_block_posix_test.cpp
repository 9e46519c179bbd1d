// The ABNORMAL END line carries an output check like every stop's line: when standard output
// fails too, the run ends with the write's error on standard error, not with status 5. The
// write fails through the platform's table of calls, so the stop runs in the test process.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "mailbox/header_block.h"
#include "platform/posix/system_calls.h"
#include "platform/process.h"
#include "platform/std_output.h"
#include "support/temp_dir.h"

namespace yubin {
namespace {

std::string errors;

// Standard output is full; standard error takes everything.
ssize_t FullOutput(int fd, const void* bytes, std::size_t size) {
  if (fd != STDERR_FILENO) {
    errno = ENOSPC;
    return -1;
  }
  errors.append(static_cast<const char*>(bytes), size);
  return static_cast<ssize_t>(size);
}

RunState run;

TEST(ReadHeaderBlock, AnAbnormalEndThatCannotBeWrittenIsARuntimeErrorStop) {
  test::TempDir dir;
  test::WorkingIn here(dir.path());
  dir.Write("mbox.txt", "Status: RO\r\n");
  ASSERT_EQ(platform::OpenText(run.MailboxFile, "mbox.txt"), 0);
  run.ProgName = "yubin";
  run.MailboxFile.read = [](platform::FileHandle, char*, std::size_t, std::size_t& got) {
    got = 0;
    return EIO;
  };
  errors.clear();
  platform::ResetOutput();
  platform::Calls().write = FullOutput;
  int status = platform::RunToEnd([] {
    MessageInfo message;
    ReadHeaderBlock(run, message);
  });
  platform::Calls() = platform::SystemsOwnCalls();
  platform::CloseText(run.MailboxFile);
  EXPECT_EQ(status, ENOSPC);
  EXPECT_EQ(errors, "Runtime error 028 at ReadHeaderBlock\r\n");
}

}  // namespace
}  // namespace yubin
