// The start's strings as the user typed them, beside the code page 932 forms the program
// reads (process.h). Code page 932 gives one form to each of the seven cells that Unicode
// writes in two, so the conversion alone cannot say which one a name held: a DOS name built
// from these strings is looked for first as they were typed (host_files.h).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace yubin::platform {

struct TypedString {
  std::string_view converted;  // as the program reads it, in code page 932
  std::string_view typed;      // as the system handed it over
};

// Kept for the rest of the run; the strings themselves stay where their owner holds them.
void KeepTypedStrings(std::vector<TypedString> strings);

// Writes dosName into out[0..room) with each piece that is a kept string's converted form,
// taken whole from a character's start, as it was typed, "\" and "/" counting as one there
// (a folder from the environment has its "/" made "\"), and every other byte as it is.
// Returns the size, or `room` + 1 where it does not fit.
std::size_t AsTyped(std::string_view dosName, char* out, std::size_t room);

}  // namespace yubin::platform
