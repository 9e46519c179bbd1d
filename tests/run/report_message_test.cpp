/*
 * Checks what reporting a message prints and what it leaves in the run's state. ReportInto reports
 * one message and appends the output to a Report, whose run state carries over from call to call.
 * Tests can thus report several messages in a row and see that the first unread one is treated
 * differently from the later ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "run/scan.h"
#include "support/contract_texts.h"
#include "support/in_process.h"

namespace yubin {
namespace {

const std::string kBanner = "\r\nnew!\r\n\r\n";

struct Report {
  std::string out;
  RunState run;
};

// Reports one message after `before` reports of unread messages.
void ReportInto(Report& report, const Settings& settings, std::string_view status,
                bool privateStatus = false) {
  MessageInfo message;
  message.Year = "94";
  message.MonthNumber = "01";
  message.Day = "05";
  message.Weekday = "Wed";
  message.Time = "12:34";
  message.Sender = "a@b";
  message.Subject = "s";
  message.Status = status;
  message.HasPrivateStatus = privateStatus;
  test::InProcessResult result =
      test::RunInProcess([&] { ReportMessage(settings, report.run, message); });
  EXPECT_FALSE(result.ended) << "status " << result.status;
  report.out += result.out;
  // Reporting also empties the message, so that nothing of it is left for the next one.
  EXPECT_TRUE(message.Sender.Empty() && message.Subject.Empty() && message.Status.Empty());
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
Settings With(void (*set)(Settings&)) {
  Settings settings;
  settings.BannerText = "new!";
  set(settings);
  return settings;
}

// Silencing the banner does not stop new mail from being found, and a private header under -o does
// the reverse: the banner appears, but no new mail is recorded.
TEST(ReportMessage, TheFirstUnreadMessageDecides) {
  struct {
    const char* name;
    Settings settings;
    bool privateStatus;
    bool newMail;
    std::string out;
  } cases[] = {
      {"plain", With([](Settings&) {}), false, true, kBanner},
      {"-m", With([](Settings& s) { s.ShowBanner = false; }), false, true, ""},
      {"-o with the private header", With([](Settings& s) { s.HonourPrivateStatus = true; }), true,
       false, kBanner},
      {"-o without it", With([](Settings& s) { s.HonourPrivateStatus = true; }), false, true,
       kBanner},
      {"private header without -o", With([](Settings&) {}), true, true, kBanner},
  };
  for (auto& c : cases) {
    Report report;
    ReportInto(report, c.settings, "", c.privateStatus);
    EXPECT_EQ(report.run.NewMailFound, c.newMail) << c.name;
    EXPECT_FALSE(report.run.FirstUnreadPending) << c.name;
    EXPECT_EQ(report.out, c.out) << c.name;
    // A later unread message changes nothing.
    report.out.clear();
    // This message has no private header, so under -o it would count as new mail if it were still
    // allowed to decide.
    ReportInto(report, c.settings, "", false);
    EXPECT_EQ(report.run.NewMailFound, c.newMail) << c.name;
    EXPECT_EQ(report.out, "") << c.name;
  }
}

TEST(ReportMessage, AnyStatusMakesAMessageRead) {
  Report report;
  // A read message leaves the decision pending for the first unread one that follows.
  ReportInto(report, With([](Settings&) {}), "X");
  EXPECT_FALSE(report.run.NewMailFound);
  EXPECT_TRUE(report.run.FirstUnreadPending);
  EXPECT_EQ(report.out, "");
}

TEST(ReportMessage, BannerThenNumberedLineThenLabelledLine) {
  Settings both = With([](Settings& s) { s.ListUnread = s.ListAll = true; });
  Report report;
  // The read message gets only its labelled line: no banner and no number. The banner therefore
  // comes second, and the two unread messages are numbered 001 and 002, which leaves the counter
  // at 2.
  ReportInto(report, both, "RO");
  ReportInto(report, both, "");
  ReportInto(report, both, "");
  const std::string line = "94/01/05(Wed) 12:34 a@b             s\r\n";
  const std::string& read = test::contract::kRead;
  const std::string& unread = test::contract::kUnread;
  EXPECT_EQ(report.out,
            read + line + kBanner + "001 " + line + unread + line + "002 " + line + unread + line);
  EXPECT_EQ(report.run.ListCounter, 2);
}

}  // namespace
}  // namespace yubin
