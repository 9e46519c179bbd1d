/*
 * Checks the bytes of the three kinds of list line: the numbered one, the labelled one and the
 * bare one. Each test fills a message, runs a writer in the test's own process with its output
 * captured, and compares the whole text or its start. The writers also change what they are given:
 * the numbered line advances the run's counter, and the sender is left fitted to its column. A
 * test that needs a fresh line therefore starts from a fresh message or a copy.
 */
#include "report/list_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/std_output.h"
#include "support/contract_texts.h"
#include "support/in_process.h"

namespace yubin {
namespace {

// 水 in Shift_JIS.
constexpr std::string_view kWednesday = "\x90\x85";

// The date and time are the same for all callers, so expected lines differ only in sender, subject
// and status.
MessageInfo Message(std::string_view sender, std::string_view subject, std::string_view status) {
  MessageInfo message;
  message.Year = "94";
  message.MonthNumber = "01";
  message.Day = "05";
  message.Weekday = kWednesday;
  message.Time = "12:34";
  message.Sender = sender;
  message.Subject = subject;
  message.Status = status;
  return message;
}

// A writer that ends the run fails the test here, with its status, instead of showing up only as
// missing output.
std::string Captured(const std::function<void()>& write) {
  test::InProcessResult result = test::RunInProcess(write);
  EXPECT_FALSE(result.ended) << "status " << result.status;
  return result.out;
}

TEST(ListLines, NumberedLineOfTheWorkedExample) {
  RunState run;
  MessageInfo message = Message("taro@mail", "Meeting", "");
  // The counter is raised before it is printed, so a new run starts at 001. The sender's 9 bytes
  // get 6 blanks to fill the column and 1 more before the subject.
  std::string out = Captured([&] { WriteListUnreadLine(run, message); });
  EXPECT_EQ(out, "001 94/01/05(\x90\x85) 12:34 taro@mail       Meeting\r\n");
  EXPECT_EQ(run.ListCounter, 1);
  EXPECT_EQ(message.Sender.View(), "taro@mail      ") << "the fitted sender is kept";
  MessageInfo second = Message("hanako@mail", "", "");
  EXPECT_EQ(Captured([&] { WriteListUnreadLine(run, second); }),
            "002 94/01/05(\x90\x85) 12:34 hanako@mail     \r\n");
}

TEST(ListLines, TheCounterKeepsItsLastThreeDigits) {
  RunState run;
  // The next number is 1000, of which 000 is printed.
  run.ListCounter = 999;
  MessageInfo message = Message("a@b", "s", "");
  EXPECT_EQ(Captured([&] { WriteListUnreadLine(run, message); }).substr(0, 4), "000 ");
}

TEST(ListLines, LabelsFollowTheExactStatus) {
  // The status is compared as a whole, blanks and case included: "O" and " O" share a label, while
  // " R" has one and "R" has none. A status without a label still gets its line, with nothing in
  // front.
  struct {
    const char* status;
    std::string label;
  } cases[] = {
      {" O", test::contract::kOpened},
      {"O", test::contract::kOpened},
      {" R", test::contract::kReplied},
      {"RO", test::contract::kRead},
      {"", test::contract::kUnread},
      {"R", ""},
      {"OR", ""},
      {"RO ", ""},
      {"ro", ""},
  };
  for (const auto& c : cases) {
    MessageInfo message = Message("taro@mail", "Hi", c.status);
    EXPECT_EQ(Captured([&] { WriteListAllLine(message); }),
              c.label + "94/01/05(\x90\x85) 12:34 taro@mail       Hi\r\n")
        << "status '" << c.status << "'";
  }
}

TEST(ListLines, TheSenderColumnIsFifteenBytes) {
  struct {
    std::string sender;
    std::string column;
  } cases[] = {
      {"abcdefghijklmno", "abcdefghijklmno"},
      {"abcdefghijklmnop", "abcdefghijklmno"},
      {"a@b", "a@b            "},
  };
  for (const auto& c : cases) {
    MessageInfo message = Message(c.sender, "", "RO");
    std::string out = Captured([&] { WriteMessageLine(message); });
    EXPECT_EQ(out, "94/01/05(\x90\x85) 12:34 " + c.column + " \r\n") << c.sender;
  }
}

TEST(ListLines, OnlyTheBytesBelowTheBlankAndDelAreQuestionMarks) {
  struct {
    char byte;
    char shown;
  } cases[] = {
      {'\x00', '?'}, {'\x01', '?'}, {'\x1f', '?'},    {'\x20', ' '},
      {'\x7e', '~'}, {'\x7f', '?'}, {'\x80', '\x80'}, {'\xff', '\xff'},
  };
  for (const auto& c : cases) {
    // The byte is added as a char, not as part of a literal, so that NUL is kept too. The sender
    // is 5 bytes long, which explains the 11 blanks expected below: 10 to fill the column and 1 to
    // separate.
    std::string sender = std::string("a") + c.byte + "b@c";
    std::string subject = std::string("x") + c.byte + "y";
    MessageInfo message = Message(sender, subject, "RO");
    std::string out = Captured([&] { WriteMessageLine(message); });
    // The sender fills its 15 bytes with blanks, then one blank before the subject.
    EXPECT_EQ(out, std::string("94/01/05(\x90\x85) 12:34 a") + c.shown + "b@c" +
                       std::string(11, ' ') + "x" + c.shown + "y\r\n")
        << "byte " << static_cast<int>(static_cast<unsigned char>(c.byte));
  }
}

TEST(ListLines, ControlBytesFromTheMailAreShownAsQuestionMarks) {
  // The explicit size of 9 carries the sender past its NUL byte. Each control byte is replaced by
  // one mark, so the length stays 9 and the column needs 6 blanks.
  MessageInfo message = Message(std::string_view("a\x1b[2J\0b@c", 9),
                                "x\ny\x7f\x82\xa0\x1b"
                                "z",
                                "RO");
  std::string out = Captured([&] { WriteMessageLine(message); });
  EXPECT_EQ(out, "94/01/05(\x90\x85) 12:34 a?[2J?b@c       x?y?\x82\xa0?z\r\n");
  // A body line that imitates an envelope line carries its own date bytes.
  message.Time = "\x1b[2J\r";
  // Two control bytes give two question marks, so the day keeps its width.
  message.Day = "\n\x07";
  // The first 19 bytes reach up to the blank after the time. The expected text is split between
  // its question marks because two of them followed by a parenthesis would form a trigraph.
  EXPECT_EQ(Captured([&] { WriteMessageLine(message); }).substr(0, 19),
            "94/01/?"
            "?(\x90\x85) ?[2J? ");
}

// Where the output buffer ends inside a line, the line goes out piece by piece; wherever the
// end falls, the bytes are those of the line built whole.
TEST(ListLines, ALineCutByTheBufferEndKeepsItsBytes) {
  MessageInfo cases[] = {
      Message("taro@mail", "Meeting", ""),
      Message("abcdefghijklmnopq", std::string(37, 's'), "RO"),
      Message(std::string_view("a\x1b\0b", 4), "x\ny\x7f\x82\xa0", " R"),
      Message("", "", "unknown"),
  };
  cases[3].Time = "\x1b[2J\r\x7f\x01";
  cases[3].MonthNumber = std::string(255, '\x02');
  const std::function<void(RunState&, MessageInfo&)> writers[] = {
      [](RunState& run, MessageInfo& message) { WriteListUnreadLine(run, message); },
      [](RunState&, MessageInfo& message) { WriteListAllLine(message); },
      [](RunState&, MessageInfo& message) { WriteMessageLine(message); },
  };
  for (const MessageInfo& original : cases) {
    for (const auto& write : writers) {
      RunState run;
      MessageInfo message = original;
      std::string whole = Captured([&] { write(run, message); });
      // At cut 0 the buffer is already full when the line begins; at the last cut the line just
      // fits. The values between place the end after each byte of the line.
      for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        RunState again;
        // The write before this one fitted the sender and raised the counter, so both are set back
        // to give the same line again.
        message = original;
        std::string out = Captured([&] {
          platform::WriteOut(std::string(platform::OutRoom() - cut, '-'));
          write(again, message);
        });
        // Only the tail is compared, which drops the dashes that filled the buffer.
        ASSERT_EQ(out.substr(out.size() - whole.size()), whole) << "cut " << cut;
      }
    }
  }
}

}  // namespace
}  // namespace yubin
