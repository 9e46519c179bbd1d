/*
 * Runs ReadHeaderBlock on small mailbox files and checks where it stops reading, what it stores in
 * the MessageInfo, and how a failed read ends the run. ReadBlock serves the first two; the failing
 * read needs its own setup.
 */
#include "mailbox/header_block.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/in_process.h"
#include "support/temp_dir.h"

namespace yubin {
namespace {

class HeaderBlockTest : public testing::Test {
 protected:
  // Reads the header block at the start of `bytes`; returns the first line after it.
  std::string ReadBlock(const std::string& bytes, MessageInfo& message) {
    dir_.Write("mbox.txt", bytes);
    EXPECT_EQ(platform::OpenText(run_.MailboxFile, "mbox.txt"), 0);
    ReadHeaderBlock(run_, message);
    std::string_view next;
    EXPECT_EQ(platform::ReadTextLine(run_.MailboxFile, next), 0);
    // The view owns no bytes, so the line is copied before the file is closed.
    std::string after(next);
    platform::CloseText(run_.MailboxFile);
    return after;
  }

  // Must stay ahead of here_, which is built from its path and, being destroyed first, is gone
  // before the folder is.
  test::TempDir dir_;
  test::WorkingIn here_{dir_.path()};
  RunState run_;
};

TEST_F(HeaderBlockTest, EndsAtTheFirstEmptyLine) {
  MessageInfo message;
  EXPECT_EQ(ReadBlock("X-A: 1\r\n \r\n\tfolded\r\n\r\nbody\r\n", message), "body");
  EXPECT_EQ(ReadBlock("\r\nbody\r\n", message), "body");
  EXPECT_EQ(ReadBlock("X-A: 1\r\nX-B: 2", message), "") << "or at the end of the file";
}

TEST_F(HeaderBlockTest, TakesStatusAndThePrivateHeaderByTheirExactPrefixes) {
  struct {
    std::string block;
    std::string status;
    bool privateStatus;
  } cases[] = {
      {"Status: RO\r\n\r\n", "RO", false},
      {"Status: O\r\nStatus: RO\r\n\r\n", "RO", false},  // the last one wins
      {"Status: \r\n\r\n", "", false},
      {"Status: RO  \r\n\r\n", "RO  ", false},
      {"X-Status: RO\r\nStatus:RO\r\nstatus: RO\r\n\r\n", "keep", false},
      {"Kalvento-Brisol-Status: anything\r\n\r\n", "keep", true},
      {"Kalvento-Brisol-Status:\r\n\r\n", "keep", false},
      {"X-A: 1\r\n\r\nStatus: RO\r\n", "keep", false},  // the body is not the block
  };
  for (const auto& c : cases) {
    MessageInfo message;
    // A preset value tells a block without a Status line, which leaves "keep", from an empty
    // "Status: ", which clears it.
    message.Status = "keep";
    ReadBlock(c.block, message);
    EXPECT_EQ(message.Status.View(), c.status) << c.block;
    EXPECT_EQ(message.HasPrivateStatus, c.privateStatus) << c.block;
  }
}

TEST_F(HeaderBlockTest, AFailedReadEndsTheRunWithAbnormalEnd) {
  dir_.Write("mbox.txt", "Status: RO\r\n");
  ASSERT_EQ(platform::OpenText(run_.MailboxFile, "mbox.txt"), 0);
  run_.ProgName = "yubin";
  // Replaced only after the real open has succeeded, so the read alone fails. EIO is 5 on Linux
  // too, so the ABNORMAL END text is what identifies this stop.
  run_.MailboxFile.read = [](platform::FileHandle, char*, std::size_t, std::size_t& got) {
    got = 0;
    return EIO;
  };
  MessageInfo message;
  test::InProcessResult stop = test::RunInProcess([&] { ReadHeaderBlock(run_, message); });
  platform::CloseText(run_.MailboxFile);
  EXPECT_TRUE(stop.ended);
  EXPECT_EQ(stop.status, 5);
  EXPECT_EQ(stop.out, "yubin: ABNORMAL END\r\n");
}

}  // namespace
}  // namespace yubin
