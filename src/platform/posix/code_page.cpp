#include "platform/posix/code_page.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/lead_byte.h"
#include "platform/two_forms.h"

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

// The names iconv knows the locale's set and code page 932 by, for the sets we convert.
// UTF-8 is given code page 932's own mapping, as Windows shows it, so "\" and "~" stay
// themselves. EUC-JP is reached through JIS X 0208's rows and cells, which code page 932's
// mapping of a few signs (the minus, the wave dash, the cent sign) would lose; the NEC and
// IBM extensions are not in EUC-JP.
bool ChooseSets(std::string_view codeset, const char*& localeSet, const char*& codePage) {
  if (SameName(codeset, "utf8")) {
    localeSet = "UTF-8";
    codePage = "CP932";
  } else if (SameName(codeset, "eucjp")) {
    localeSet = "EUC-JP";
    codePage = "SHIFT_JIS";
  } else {
    return false;
  }
  return true;
}

// Both sides' non-ASCII characters are runs of bytes from 0x80 up, but for the trail byte of
// a double-byte character of code page 932, which may be any byte from 0x40.
std::size_t LocaleRunEnd(const char* text, std::size_t size, std::size_t start) {
  while (start < size && static_cast<unsigned char>(text[start]) >= 0x80) ++start;
  return start;
}

std::size_t CodePageRunEnd(const char* bytes, std::size_t size, std::size_t start) {
  while (start < size && static_cast<unsigned char>(bytes[start]) >= 0x80) {
    start += IsLeadByte(static_cast<unsigned char>(bytes[start])) ? 2 : 1;
  }
  return start < size ? start : size;
}

// A code point below U+10000 in UTF-8.
struct Utf8 {
  char bytes[3];
  std::size_t size;
  constexpr std::string_view View() const { return {bytes, size}; }
};

constexpr Utf8 InUtf8(char32_t c) {
  auto byte = [](char32_t b) { return static_cast<char>(b); };
  if (c < 0x80) return {{byte(c)}, 1};
  if (c < 0x800) return {{byte(0xc0 | c >> 6), byte(0x80 | (c & 0x3f))}, 2};
  return {{byte(0xe0 | c >> 12), byte(0x80 | (c >> 6 & 0x3f)), byte(0x80 | (c & 0x3f))}, 3};
}

struct Utf8Forms {
  Utf8 jis;
  Utf8 codePage;
};

constexpr auto kUtf8Forms = [] {
  std::array<Utf8Forms, kTwoForms.size()> forms{};
  for (std::size_t i = 0; i < kTwoForms.size(); ++i) {
    forms[i] = {InUtf8(kTwoForms[i].jis), InUtf8(kTwoForms[i].codePage)};
  }
  return forms;
}();

// WithJisForms writes in place: a JIS form is never longer than code page 932's.
static_assert([] {
  for (const Utf8Forms& forms : kUtf8Forms) {
    if (forms.jis.size > forms.codePage.size) return false;
  }
  return true;
}());

// The pair whose code page 932 form `text` starts with, or nullptr.
const Utf8Forms* CodePageFormAt(std::string_view text) {
  for (const Utf8Forms& forms : kUtf8Forms) {
    if (text.substr(0, forms.codePage.size) == forms.codePage.View()) return &forms;
  }
  return nullptr;
}

// True when `got`, what came back, is original[matched..) as far as it goes; advances
// `matched`. With `bothForms` a cell of the seven that came back in code page 932's form
// matches its JIS form too. iconv gives back whole characters only, so a form is never cut,
// and a form's first byte, a lead byte, never matches inside a character.
bool MatchesSoFar(std::string_view got, std::string_view original, std::size_t& matched,
                  bool bothForms) {
  std::size_t i = 0;
  while (i < got.size()) {
    const Utf8Forms* forms = bothForms ? CodePageFormAt(got.substr(i)) : nullptr;
    if (forms != nullptr && original.substr(matched, forms->jis.size) == forms->jis.View()) {
      i += forms->codePage.size;
      matched += forms->jis.size;
    } else if (matched < original.size() && got[i] == original[matched]) {
      ++i;
      ++matched;
    } else {
      return false;
    }
  }
  return true;
}

// True when `back` turns converted[0..size) into original[0..length), exactly or, with
// `bothForms`, up to the form of the seven cells.
bool ComesBack(iconv_t back, char* converted, std::size_t size, const char* original,
               std::size_t length, bool bothForms) {
  ::iconv(back, nullptr, nullptr, nullptr, nullptr);
  std::string_view source(original, length);
  std::size_t matched = 0;
  for (;;) {
    char scratch[64];
    char* out = scratch;
    std::size_t room = sizeof scratch;
    bool stopped = ::iconv(back, &converted, &size, &out, &room) == static_cast<std::size_t>(-1);
    int error = errno;
    std::string_view got(scratch, static_cast<std::size_t>(out - scratch));
    if (!MatchesSoFar(got, source, matched, bothForms)) return false;
    if (!stopped) return matched == length;
    if (error != E2BIG) return false;
  }
}

}  // namespace

bool HoldsJapanese(std::string_view codeset) {
  const char* localeSet = nullptr;
  const char* codePage = nullptr;
  return ChooseSets(codeset, localeSet, codePage);
}

std::string_view EnvironmentCodeset() {
  static char name[64];
  locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return {};
  const char* codeset = ::nl_langinfo_l(CODESET, locale);
  std::size_t size = ::strnlen(codeset, sizeof name);
  std::memcpy(name, codeset, size);
  ::freelocale(locale);
  return {name, size};
}

void CodePage::ConvertSome(const char*& chars, std::size_t& size, char*& target,
                           std::size_t& room) {
  // The handle serves the names too, whose conversion may have stopped inside a character.
  ::iconv(fromCodePage_, nullptr, nullptr, nullptr, nullptr);
  while (size > 0 && room >= kLongestCharacter) {
    if (static_cast<unsigned char>(*chars) < 0x80) {
      *target++ = *chars++;
      --size;
      --room;
      continue;
    }
    std::size_t run = CodePageRunEnd(chars, size, 0);
    char* in = const_cast<char*>(chars);
    std::size_t left = run;
    bool stopped =
        ::iconv(fromCodePage_, &in, &left, &target, &room) == static_cast<std::size_t>(-1);
    int error = errno;
    chars += run - left;
    size -= run - left;
    if (!stopped) continue;
    if (error == E2BIG) return;
    // A character the target set lacks (or iconv's own table does not know).
    ::iconv(fromCodePage_, nullptr, nullptr, nullptr, nullptr);
    std::size_t length = IsLeadByte(static_cast<unsigned char>(*chars)) && size > 1 ? 2 : 1;
    if (room < length) return;
    for (std::size_t i = 0; i < length; ++i) *target++ = '?';
    room -= length;
    chars += length;
    size -= length;
  }
}

bool CodePage::Open(std::string_view codeset) {
  Close();
  const char* localeSet = nullptr;
  const char* codePage = nullptr;
  if (!ChooseSets(codeset, localeSet, codePage)) return false;
  toCodePage_ = ::iconv_open(codePage, localeSet);
  if (toCodePage_ == kNoConversion) return false;
  fromCodePage_ = ::iconv_open(localeSet, codePage);
  if (fromCodePage_ == kNoConversion) {
    ::iconv_close(toCodePage_);
    return false;
  }
  open_ = true;
  unicode_ = std::string_view(localeSet) == "UTF-8";
  return true;
}

void CodePage::Close() {
  if (!open_) return;
  ::iconv_close(toCodePage_);
  ::iconv_close(fromCodePage_);
  open_ = false;
}

std::size_t CodePage::ToCodePage932(std::string_view text, char* out) {
  if (!open_) return kNotExact;
  return Convert(toCodePage_, fromCodePage_, unicode_, text.data(), text.size(), out, text.size(),
                 LocaleRunEnd);
}

std::size_t CodePage::FromCodePage932(std::string_view bytes, char* out) {
  if (!open_) return kNotExact;
  return Convert(fromCodePage_, toCodePage_, false, bytes.data(), bytes.size(), out,
                 kMaxGrowth * bytes.size(), CodePageRunEnd);
}

std::size_t CodePage::WithJisForms(char* text, std::size_t size) const {
  if (!open_ || !unicode_) return kNotExact;
  bool replaced = false;
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < size) {
    const Utf8Forms* forms = CodePageFormAt(std::string_view(text + i, size - i));
    if (forms == nullptr) {
      text[written++] = text[i++];
      continue;
    }
    std::memcpy(text + written, forms->jis.bytes, forms->jis.size);
    written += forms->jis.size;
    i += forms->codePage.size;
    replaced = true;
  }
  return replaced ? written : kNotExact;
}

// ASCII is copied as it is; each run of other characters goes through iconv as a whole and
// must come back unchanged.
std::size_t CodePage::Convert(iconv_t forward, iconv_t back, bool bothForms, const char* source,
                              std::size_t size, char* out, std::size_t room,
                              std::size_t (*runEnd)(const char*, std::size_t, std::size_t)) {
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < size) {
    if (static_cast<unsigned char>(source[i]) < 0x80) {
      if (written == room) return kNotExact;
      out[written++] = source[i++];
      continue;
    }
    std::size_t end = runEnd(source, size, i);
    char* in = const_cast<char*>(source + i);
    std::size_t left = end - i;
    char* target = out + written;
    std::size_t targetRoom = room - written;
    ::iconv(forward, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(forward, &in, &left, &target, &targetRoom) == static_cast<std::size_t>(-1)) {
      return kNotExact;
    }
    auto made = static_cast<std::size_t>(target - (out + written));
    if (!ComesBack(back, out + written, made, source + i, end - i, bothForms)) return kNotExact;
    written += made;
    i = end;
  }
  return written;
}

CodePage& HostCodePage() {
  static CodePage codePage;
  return codePage;
}

}  // namespace yubin::platform
