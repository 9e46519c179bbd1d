// The characters of the output as the UTF-16 a console shows whatever its code page: code
// page 932's own mapping, by the system. The characters come checked by ScreenCharacters
// (screen_text.h), so every one of them converts.
#pragma once

#include <cstddef>

namespace yubin::platform {

// Converts chars[0..size) into wide[0..size) (a character never takes more units than
// bytes); returns the number of units.
std::size_t ConsoleCharacters(const char* chars, std::size_t size, wchar_t* wide);

}  // namespace yubin::platform
