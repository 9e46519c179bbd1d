#include "platform/screen_text.h"

#include "platform/std_output.h"

namespace yubin::platform {

// DOS speaks code page 932 itself: the screen gets the bytes as they are.
void StartScreenText() {}

bool ScreenTextOn() { return false; }

int WriteScreenCharacters(const char* chars, std::size_t size) {
  return WriteStandardStream(false, chars, size);
}

}  // namespace yubin::platform
