// Every form of the line search that this CPU runs returns what the plain form returns: at
// each alignment of a line end within the 64-byte steps, at the end of the block, and along
// random texts and the fixture mailboxes.
#include "platform/line_search.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/dos_line_model.h"
#include "support/test_files.h"

namespace yubin::platform {
namespace {

// The text laid out as the reader leaves a block: the sentinel CR after it, then the cleared
// bytes the searches may load, and nothing more, so that a load further out is a fault
// under the sanitizers.
class Block {
 public:
  explicit Block(std::string_view text) : bytes_(text.begin(), text.end()) {
    bytes_.push_back('\r');
    bytes_.resize(bytes_.size() + 63, '\0');
  }
  const char* At(std::size_t offset) const { return bytes_.data() + offset; }
  const char* End() const { return bytes_.data() + bytes_.size() - 64; }

 private:
  std::vector<char> bytes_;
};

// The offsets of the line starts found one after another from `from` to the end.
std::vector<std::ptrdiff_t> Walk(LineSearch search, const Block& block, std::size_t from) {
  std::vector<std::ptrdiff_t> found;
  for (const char* at = block.At(from); (at = search(at, block.End(), 'F')) != block.End();)
    found.push_back(at - block.At(0));
  return found;
}

TEST(LineSearch, EveryFormAgreesAtEveryAlignmentOfALineEnd) {
  ASSERT_STREQ(LineSearchForms().front().name, "plain");
  // Bytes that come near a line start without making one: F after a TAB or a form feed (bytes
  // below CR, as the wide forms first look for), after an LF that follows no CR, and alone.
  const std::string decoys =
      "aF\tF\x0c"
      "F\nFb";
  struct {
    std::string_view end;
    bool beginsLine;
  } const ends[] = {{"\r", true},  {"\r\n", true},   {"\r\r\n", true},
                    {"\n", false}, {"\n\r\n", true}, {"\t", false}};
  for (const auto& lineEnd : ends) {
    for (std::size_t shift = 0; shift < 64; ++shift) {  // where the search starts
      for (std::size_t at = 0; at < 140; ++at) {        // where the line end stands after it
        for (bool tail : {false, true}) {               // F as the block's last byte or not
          std::string text;
          while (text.size() < shift + at) text += decoys;
          text.resize(shift + at);
          text += lineEnd.end;
          std::size_t wanted = text.size();
          text += tail ? "Fx\r\nmore" : "F";
          Block block(text);
          const char* expected = lineEnd.beginsLine ? block.At(wanted) : block.End();
          for (const LineSearchForm& form : LineSearchForms()) {
            EXPECT_EQ(form.search(block.At(shift), block.End(), 'F'), expected)
                << form.name << ": end " << lineEnd.end.size() << ", shift " << shift << ", at "
                << at << (tail ? ", tail" : "");
          }
        }
      }
    }
  }
}

TEST(LineSearch, EveryFormFindsTheSameLineStartsAlongATextAsThePlainOne) {
  std::vector<std::string> texts;
  for (const char* name : {"one_read_two_unread.txt", "subject_listing.txt", "odd_bytes.txt",
                           "columns_and_labels.txt"})
    texts.push_back(test::Fixture(name));
  std::mt19937 random(22);
  for (int round = 0; round < 200; ++round)
    texts.push_back(test::LineStartNoise(random, random() % 3000));
  for (const std::string& text : texts) {
    Block block(text);
    for (std::size_t from : {std::size_t{0}, text.find("\r\n") + 2}) {
      if (from > text.size()) continue;
      std::vector<std::ptrdiff_t> plain = Walk(LineSearchForms().front().search, block, from);
      for (const LineSearchForm& form : LineSearchForms())
        EXPECT_EQ(Walk(form.search, block, from), plain) << form.name << ", " << text.size();
    }
  }
}

}  // namespace
}  // namespace yubin::platform
