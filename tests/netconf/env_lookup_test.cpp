/*
 * Runs GetEnvValue on hand-built environment blocks and compares the value it returns. Lookup
 * turns a list of strings into the pointer array the function takes, and a parameterised table
 * supplies the name, the block and the expected value. The cases fix the key as the name in upper
 * case, cut to 31 bytes and followed by "=", and the result as the rest of the first string that
 * begins with it. A separate test covers the length limit of the value.
 */
#include "netconf/env_lookup.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace yubin {
namespace {

// The block as the system gives it: the strings, then nullptr.
Text Lookup(std::string_view name, const std::vector<std::string>& environment) {
  // The block holds pointers into the strings of `environment`, so that vector has to stay alive
  // and unchanged until GetEnvValue returns.
  std::vector<const char*> block;
  block.reserve(environment.size() + 1);
  for (const std::string& entry : environment) block.push_back(entry.c_str());
  block.push_back(nullptr);
  return GetEnvValue(name, block.data());
}

// As many bytes of a name as enter the key.
const std::string k31(31, 'A');
const std::string kLead = "\x82";  // a Shift_JIS lead byte
const std::string kKana = "\xb1";  // ｱ, half-width katakana: a single byte

struct LookupCase {
  const char* what;
  std::string name;
  std::vector<std::string> environment;
  std::string value;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case by its description
// instead of a dump of its bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.what; }

class GetEnvValueTable : public testing::TestWithParam<LookupCase> {};

TEST_P(GetEnvValueTable, FindsTheFirstStringThatBeginsWithTheKey) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(Lookup(c.name, c.environment).View(), c.value) << c.what;
}

// The 31-byte limit meets two-byte characters in two cases. After 30 A's the lead byte takes the
// last place and its trail is dropped, so the key is the A's, the lead and "=". After 29 A's the
// lead and trail fill places 30 and 31: the trail keeps its lower case and the "x" falls away.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetEnvValueTable,
    testing::Values(
        LookupCase{"exact name", "ETC", {"PATH=C:\\DOS", "ETC=C:\\NET"}, "C:\\NET"},
        LookupCase{"the name asked for is raised", "etc", {"ETC=C:\\NET"}, "C:\\NET"},
        LookupCase{"mixed case asked for", "Etc", {"ETC=C:\\NET"}, "C:\\NET"},
        LookupCase{"a name stored in lower case is never found", "etc", {"etc=C:\\NET"}, ""},
        LookupCase{"stored in mixed case", "ETC", {"Etc=C:\\NET"}, ""},
        LookupCase{"first match wins though empty", "USER", {"USER=", "USER=TARO"}, ""},
        LookupCase{"first of two values", "USER", {"USER=TARO", "USER=JIRO"}, "TARO"},
        LookupCase{"names are matched whole", "ETC", {"ETC2=C:\\X", "XETC=C:\\Y"}, ""},
        LookupCase{"a longer name is passed over", "ETC", {"ETCX=1", "ETC=2"}, "2"},
        LookupCase{"a string shorter than the key", "ETC", {"ETC", "ET", "ETC=ok"}, "ok"},
        LookupCase{"the value keeps its own =", "A", {"A=b=c"}, "b=c"},
        LookupCase{"empty environment", "ETC", {}, ""},
        LookupCase{"an empty string ends the block", "ETC", {"A=1", "", "ETC=late"}, ""},
        LookupCase{"a string counts up to its NUL",
                   "ETC",
                   {std::string("X=1\0ETC=hidden", 14), "ETC=seen"},
                   "seen"},
        LookupCase{"empty name: the key is = alone", "", {"A=1", "=C:=C:\\DOS"}, "C:=C:\\DOS"},
        LookupCase{"empty name, no string begins with =", "", {"A=1"}, ""},
        LookupCase{"31 of 40 bytes form the key", std::string(40, 'a'), {k31 + "=found"}, "found"},
        LookupCase{"the full 40-byte name is not found",
                   std::string(40, 'A'),
                   {std::string(40, 'A') + "=long"},
                   ""},
        LookupCase{"a trail byte in a-z is not raised",
                   kLead + "a",
                   {kLead + "A=up", kLead + "a=kept"},
                   "kept"},
        LookupCase{
            "half-width katakana takes no trail byte", kKana + "a", {kKana + "A=kana"}, "kana"},
        LookupCase{
            "a lead byte in the 31st place goes in alone",
            std::string(30, 'A') + kLead + "a",
            {std::string(30, 'A') + kLead + "a=whole", std::string(30, 'A') + kLead + "=half"},
            "half"},
        LookupCase{
            "a lead byte in the 30th place keeps its trail",
            std::string(29, 'A') + kLead + "ax",
            {std::string(29, 'A') + kLead + "A=raised", std::string(29, 'A') + kLead + "a=trail"},
            "trail"},
        LookupCase{"no conversion inside Shift_JIS names", "\x83\x74", {"\x83\x74=sjis"}, "sjis"}));

TEST(GetEnvValue, KeepsAtMost255BytesOfTheValue) {
  std::string v255(255, 'v');
  EXPECT_EQ(Lookup("A", {"A=" + v255}).View(), v255);
  // 300 bytes are stored; the 45 w's lie past byte 255 and are dropped.
  EXPECT_EQ(Lookup("A", {"A=" + v255 + std::string(45, 'w')}).View(), v255);
}

}  // namespace
}  // namespace yubin
