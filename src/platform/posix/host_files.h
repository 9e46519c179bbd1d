// The path the system is given for a DOS name (platform/host_files.h says how it is made):
// the one that the open and the probe use, and that the tests check.
#pragma once

#include <string_view>

namespace yubin::platform {

// In storage of its own, good until the next call; nullptr when the root is too long for
// any path.
const char* HostNameOf(std::string_view dosName);

}  // namespace yubin::platform
