/*
 * Passes tab-separated lines to SplitNetworkDefLine and compares the keyword, name and value it
 * returns, first for the shared worked examples and then for very short lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "netconf/network_def_lookup.h"
#include "network_def_rows.h"

namespace yubin {
namespace {

TEST(SplitNetworkDefLine, GivesTheFieldsOfEveryWorkedExample) {
  for (const test::NetworkDefRow& row : test::NetworkDefRows()) {
    if (!row.split) continue;
    std::string line = row.line;
    // The rows are written as they stand in a file; the splitter gets them with spaces already
    // turned into tabs.
    for (char& c : line) {
      if (c == ' ') c = '\t';
    }
    NetworkDefFields fields = SplitNetworkDefLine(line);
    EXPECT_EQ(fields.Keyword.View(), row.keyword) << row.line;
    EXPECT_EQ(fields.Name.View(), row.name) << row.line;
    EXPECT_EQ(fields.Value.View(), row.value) << row.line;
  }
}

TEST(SplitNetworkDefLine, HandlesLinesOfOneByteOrOnlySeparators) {
  // With fewer than three fields, the last byte that is not a tab goes to the value: "a\tb" gives
  // keyword "a", no name and value "b".
  struct {
    std::string line, keyword, name, value;
  } cases[] = {
      {"x", "", "", "x"},
      {"\t", "", "", ""},
      {"\t\t\t", "", "", ""},
      {"a\tb", "a", "", "b"},
      {"a\t\tb\t\tc\t\t", "a", "b", "c"},
      {"\t\ta", "", "", "a"},
  };
  for (const auto& c : cases) {
    NetworkDefFields fields = SplitNetworkDefLine(c.line);
    EXPECT_EQ(fields.Keyword.View(), c.keyword) << c.line;
    EXPECT_EQ(fields.Name.View(), c.name) << c.line;
    EXPECT_EQ(fields.Value.View(), c.value) << c.line;
  }
}

}  // namespace
}  // namespace yubin
