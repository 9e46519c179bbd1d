/*
 * Writes small NETWORK.DEF files under a temporary root and checks what the lookups make of them.
 * Define replaces the file, then LookupNetworkDef gives the value for a keyword and name, or
 * SpoolDirectory the final spool path. The base fixture collects standard output in out_, so tests
 * can also check what was printed.
 */
#include <gtest/gtest.h>

#include <string>

#include "netconf/network_def_lookup.h"
#include "network_def_rows.h"
#include "support/contract_texts.h"
#include "support/test_files.h"
#include "temp_root.h"

namespace yubin {
namespace {

class LookupTest : public test::TempRoot {
 protected:
  // NETWORK.DEF at \ETC on the temporary root, with ETC unset.
  void Define(const std::string& bytes) { Make("ETC/NETWORK.DEF", bytes); }
  std::string Spool() { return std::string(SpoolDirectory().View()); }
};

TEST_F(LookupTest, EveryWorkedExampleMatchesOrLetsTheSearchGoOn) {
  for (const test::NetworkDefRow& row : test::NetworkDefRows()) {
    // The later line tells a match with an empty value from no match: "/" gives "", while a
    // commented line gives "z:\later".
    Define(row.line + "\r\n" + test::kLaterLine + "\r\n");
    EXPECT_EQ(LookupNetworkDef("directory", "SpoolDir").View(), row.lookup) << row.line;
  }
  // Output accumulates across the rows, so one check covers every lookup.
  EXPECT_TRUE(out_.empty());
}

TEST_F(LookupTest, ReadsATypicalFile) {
  Define(test::Fixture("netdef_typical.def"));
  EXPECT_EQ(Spool(), "spool");
  EXPECT_EQ(LookupNetworkDef("news", "SpoolDir").View(), "news");
  EXPECT_EQ(LookupNetworkDef("host", "Host").View(), "kanda");
  EXPECT_EQ(LookupNetworkDef("mail", "SpoolDir").View(), "");
}

TEST_F(LookupTest, GivesTheRootSpoolWhenNoLineGivesADirectory) {
  // In the last case the value starts at offset 18 + 250 = 268, past the cut. Where kLaterLine
  // follows, a result of "z:\later" would show that the search ran on too far.
  struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty file", ""},
      {"Ctrl-Z only", "\x1a" + test::kLaterLine + "\r\n"},
      {"comments and empty lines", "# directory SpoolDir c:/x\r\n\r\n#\r\n"},
      {"the first match has the value /", "directory SpoolDir /\r\n" + test::kLaterLine + "\r\n"},
      // Cut to 255 bytes, the line keeps its name field and loses its value.
      {"a value beyond byte 255",
       "directory SpoolDir" + std::string(250, ' ') + "c:/far\r\n" + test::kLaterLine + "\r\n"},
  };
  for (const auto& c : cases) {
    Define(c.file);
    EXPECT_EQ(Spool(), "\\spool") << c.what;
  }
}

TEST_F(LookupTest, TakesTheFirstOfTwoMatchingLinesAndEitherSeparator) {
  Define("directory SpoolDir c:/net/spool\r\ndirectory SpoolDir d:\\other\r\n");
  EXPECT_EQ(Spool(), "c:\\net\\spool");
  Define("directory SpoolDir c:\\net\\spool\\\r\n");
  EXPECT_EQ(Spool(), "c:\\net\\spool");
}

TEST_F(LookupTest, ReadsTheFileAfreshOnEveryCall) {
  Define("directory SpoolDir a:/one\r\n");
  EXPECT_EQ(Spool(), "a:\\one");
  Define("directory SpoolDir b:/two\r\n");
  EXPECT_EQ(Spool(), "b:\\two");
}

TEST_F(LookupTest, StopsWithTheHelpTextWhenThereIsNoFile) {
  // StopStatus must come first, since it appends the stopped run's output to out_.
  EXPECT_EQ(StopStatus([] { SpoolDirectory(); }), 5);
  EXPECT_EQ(out_, test::contract::kNetworkDefHelp);
}

}  // namespace
}  // namespace yubin
