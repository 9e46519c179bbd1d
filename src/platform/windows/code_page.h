// Text between the system's UTF-16 and the bytes of code page 932 that the program speaks
// whatever the system's own code page: the environment, the arguments and the program's
// path come in through ToCodePage932, file names go out through FromCodePage932.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yubin::platform {

// A character code page 932 cannot hold becomes its default character "?": never a
// look-alike (no best fit), so a name means nothing it did not say.
std::string ToCodePage932(std::wstring_view text);
std::wstring FromCodePage932(std::string_view bytes);

}  // namespace yubin::platform
