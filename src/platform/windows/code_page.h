// Text between the system's UTF-16 and the bytes of code page 932 that the program speaks
// whatever the system's own code page: the environment, the arguments and the program's
// path come in through ToCodePage932, file names go out through FromCodePage932, and the
// characters of the output reach a console through ConsoleCharacters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yubin::platform {

// A character code page 932 cannot hold becomes its default character "?": never a
// look-alike (no best fit), so a name means nothing it did not say. Seven cells of JIS X
// 0208 (〜 and its kin) have two Unicode forms, and either gives the cell.
std::string ToCodePage932(std::wstring_view text);
// The same into bytes[0..room) for names that must not need memory, but exact only: the
// size, or kNotExact where a character has no cell or the room is short.
inline constexpr std::size_t kNotExact = static_cast<std::size_t>(-1);
std::size_t ToCodePage932(std::wstring_view text, char* bytes, std::size_t room);
std::wstring FromCodePage932(std::string_view bytes);
// The same into wide[0..bytes.size()) (a character never takes more units than bytes), for
// names that must not need memory; returns the number of units.
std::size_t FromCodePage932(std::string_view bytes, wchar_t* wide);

// The characters of the output as the UTF-16 a console shows whatever its code page. They
// come checked by ScreenCharacters (screen_text.h), so every one of them converts: chars[0..size)
// go into wide[0..size) (a character never takes more units than bytes); returns the
// number of units.
std::size_t ConsoleCharacters(const char* chars, std::size_t size, wchar_t* wide);

}  // namespace yubin::platform
