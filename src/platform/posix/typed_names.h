// A DOS name as the user typed it on POSIX (platform/disk_names.h): the pieces of the
// start's strings in the locale's bytes as they came, every other byte as it is.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/disk_names.h"

namespace yubin::platform {

void KeepTypedStrings(std::vector<TypedString<char>> strings);

// Writes the name into out[0..room); returns its size, or `room` + 1 where it does not fit.
std::size_t AsTyped(std::string_view dosName, char* out, std::size_t room);

}  // namespace yubin::platform
