// Subjects in the -d listing, end to end: encoded words and JIS text decoded to Shift_JIS,
// the 37-byte cut, and the "MIME Decode ERROR" stop in the middle of a listing.
#include <gtest/gtest.h>

#include <string>

#include "support/contract_texts.h"
#include "support/run_binary.h"

namespace yubin::test {
namespace {

const std::string kNameLine = contract::DataSetNameLine("");
const std::string kHello = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd";  // こんにちは
const std::string kAiueo = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8";  // あいうえお

// Every message of the fixtures is read (RO), from the same envelope line.
std::string ReadLine(const std::string& subject) {
  return contract::kRead +
         "94/01/ 3(\x8c\x8e) 12:34 "  // 月
         "taro@example    " +
         subject + "\r\n";
}

RunResult ListAll(const std::string& fixture) {
  RunOptions options;
  options.args = {"-d", "-f"};
  options.input = Fixture(fixture);
  options.env = {"USER=TARO"};
  return RunBinary(options);
}

TEST(Subjects, ListingShowsDecodedJapaneseSubjects) {
  RunResult result = ListAll("subject_listing.txt");
  EXPECT_EQ(result.out, kNameLine +                                //
                            ReadLine("Meeting at ten") +           // plain ASCII
                            ReadLine(kHello) +                     // a B word
                            ReadLine(kHello) +                     // charset in lower case
                            ReadLine(kHello + " and " + kHello) +  // two words, text between
                            ReadLine("Re: \x8a\xbf\x8e\x9a") +     // raw JIS: 漢字
                            ReadLine(kHello) +                     // folded: first line only
                            ReadLine("ab" + kAiueo + kAiueo + kAiueo +
                                     "\x82\xa0\x82\xa2\x82"));  // cut inside う at byte 37
  EXPECT_EQ(result.status, 2);
}

TEST(Subjects, ABadBase64LengthStopsTheListingWithStatus1) {
  RunResult result = ListAll("subject_decode_error.txt");
  EXPECT_EQ(result.out, kNameLine + ReadLine("first") + ReadLine(kHello) + "MIME Decode ERROR\r\n");
  EXPECT_EQ(result.status, 1);
}

}  // namespace
}  // namespace yubin::test
