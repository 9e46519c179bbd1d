#include "platform/posix/locale_text.h"

#include <cerrno>
#include <string_view>

#include "platform/lead_byte.h"

namespace yubin::platform {
namespace {

// The longest a character of ours becomes: three bytes in either set.
constexpr std::size_t kLongestCharacter = 3;

bool SameName(std::string_view codeset, std::string_view name) {
  std::size_t j = 0;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (j == name.size() || name[j++] != c) return false;
  }
  return j == name.size();
}

// iconv_open's value for a conversion it cannot make.
// NOLINTNEXTLINE(performance-no-int-to-ptr)
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

}  // namespace

LocaleText::~LocaleText() {
  if (open_) ::iconv_close(converter_);
}

bool LocaleText::Open(std::string_view codeset) {
  // UTF-8 is given code page 932's own mapping, as Windows shows it, so "\" and "~" stay
  // themselves. EUC-JP is reached through JIS X 0208's rows and cells, which code page 932's
  // mapping of a few signs (the minus, the wave dash, the cent sign) would lose; the NEC and
  // IBM extensions are not in EUC-JP and show as "?".
  if (open_) ::iconv_close(converter_);
  open_ = false;
  const char* target = nullptr;
  const char* source = nullptr;
  if (SameName(codeset, "utf8")) {
    target = "UTF-8";
    source = "CP932";
  } else if (SameName(codeset, "eucjp")) {
    target = "EUC-JP";
    source = "SHIFT_JIS";
  } else {
    return false;
  }
  converter_ = ::iconv_open(target, source);
  open_ = converter_ != kNoConversion;
  return open_;
}

void LocaleText::ConvertSome(const char*& chars, std::size_t& size, char*& target,
                             std::size_t& room) {
  while (size > 0 && room >= kLongestCharacter) {
    if (static_cast<unsigned char>(*chars) < 0x80) {
      *target++ = *chars++;
      --size;
      --room;
      continue;
    }
    std::size_t run = 0;  // the characters up to the next ASCII byte
    while (run < size && static_cast<unsigned char>(chars[run]) >= 0x80) {
      run += IsLeadByte(static_cast<unsigned char>(chars[run])) ? 2 : 1;
    }
    if (run > size) run = size;
    char* in = const_cast<char*>(chars);
    std::size_t left = run;
    bool stopped = ::iconv(converter_, &in, &left, &target, &room) == static_cast<std::size_t>(-1);
    int error = errno;
    chars += run - left;
    size -= run - left;
    if (!stopped) continue;
    if (error == E2BIG) return;
    // A character the target set lacks (or iconv's own table does not know).
    ::iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    std::size_t length = IsLeadByte(static_cast<unsigned char>(*chars)) && size > 1 ? 2 : 1;
    if (room < length) return;
    for (std::size_t i = 0; i < length; ++i) *target++ = '?';
    room -= length;
    chars += length;
    size -= length;
  }
}

}  // namespace yubin::platform
