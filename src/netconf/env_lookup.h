// Environment variables by our own rules, never through getenv: the name asked for is raised
// to capitals (ASCII letters, never inside a Shift_JIS double-byte character) and cut to 31
// bytes, the strings of the environment are compared exactly and in their order, the first
// one that begins with the whole key "NAME=" wins even when its value is empty, and the
// value keeps at most 255 bytes. A missing variable gives the empty text.
#pragma once

#include <string_view>

#include "text/bounded_string.h"

namespace yubin {

// Looks the name up in the process's environment block.
Text GetEnvValue(std::string_view name);
// The same over a given block: NAME=value strings ended by nullptr.
Text GetEnvValue(std::string_view name, const char* const* environment);

}  // namespace yubin
