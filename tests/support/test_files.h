// Files the tests read: the fixtures under tests/fixtures, and what the machine's own root
// holds that a run may find.
#pragma once

#include <string>
#include <vector>

namespace yubin::test {

// Bytes of a file under tests/fixtures.
std::string Fixture(const std::string& name);

// The rows of a reference table under tests/data: every line that is no "#" comment and has
// a TAB, split at each TAB (empty fields kept). Throws when the table is missing.
std::vector<std::vector<std::string>> ReferenceRows(const std::string& name);
// The bytes that hexadecimal digits spell: "8140" is "\x81\x40".
std::string HexBytes(const std::string& hex);

// True when the machine's own root holds NETWORK.DEF, or ETC/NETWORK.DEF, in any letter
// case: then a run can never reach the help text of a missing NETWORK.DEF.
bool MachineHasNetworkDef();

}  // namespace yubin::test
