// Seven cells of JIS X 0208 (〜 and its kin) have two Unicode forms: the JIS one, which
// input methods and the converters of other systems write, and the one code page 932 uses.
// Either stands for the cell. Each host encodes the pairs in its own form: UTF-8 on POSIX
// (posix/code_page.cpp), UTF-16 on Windows (windows/code_page.cpp).
#pragma once

#include <array>

namespace yubin::platform {

struct TwoForms {
  char32_t jis;
  char32_t codePage;
};

inline constexpr std::array<TwoForms, 7> kTwoForms{{
    {U'\u301c', U'\uff5e'},  // 〜 ～: 0x8160
    {U'\u2212', U'\uff0d'},  // − －: 0x817C
    {U'\u2016', U'\u2225'},  // ‖ ∥: 0x8161
    {U'\u2014', U'\u2015'},  // — ―: 0x815C
    {U'\u00a2', U'\uffe0'},  // ¢ ￠: 0x8191
    {U'\u00a3', U'\uffe1'},  // £ ￡: 0x8192
    {U'\u00ac', U'\uffe2'},  // ¬ ￢: 0x81CA
}};

// Every form lies below U+10000: one UTF-16 unit, at most three bytes of UTF-8.
static_assert([] {
  for (const TwoForms& forms : kTwoForms) {
    if (forms.jis > 0xffff || forms.codePage > 0xffff) return false;
  }
  return true;
}());

}  // namespace yubin::platform
