// Room the run needs, found or taken at the start, before the start's own copies of the
// arguments and the environment can take it: the address space the C library maps to load a
// locale, and the stack the run reaches.
#pragma once

#include <cstddef>

namespace yubin::platform {

// True when `bytes` of writable memory cannot be mapped right now.
bool RoomIsShort(std::size_t bytes);

// Far more than a converter's module and tables, or a locale's own files, take.
inline constexpr std::size_t kLoadRoom = std::size_t{2} * 1024 * 1024;

// The address space whose lack kept the locale the environment names from loading. Where the
// locale's folder is there, it is installed, and no room is enough (more than any process
// can have): its failure was memory's, though the C library does not always say so. Else the C
// library maps the whole locale archive, where it reads one, and a locale's own files, within
// kLoadRoom.
std::size_t LocaleLoadRoom();

// Grows the stack to the depth the run reaches, so that no later frame needs room that the
// heap may have taken by then. False where the address-space or the stack limit does not
// leave that room; the stack is then grown as far as ending the run needs, where that much
// is left.
bool ReserveStack();

}  // namespace yubin::platform
