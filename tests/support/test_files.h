// Files the tests read: the fixtures under tests/fixtures, and what the machine's own root
// holds that a run may find.
#pragma once

#include <string>

namespace yubin::test {

// Bytes of a file under tests/fixtures.
std::string Fixture(const std::string& name);

// True when the machine's own root holds NETWORK.DEF, or ETC/NETWORK.DEF, in any letter
// case: then a run can never reach the help text of a missing NETWORK.DEF.
bool MachineHasNetworkDef();

}  // namespace yubin::test
