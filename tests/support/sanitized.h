// Whether this build runs under AddressSanitizer, which reserves terabytes of shadow memory
// and so cannot start under an address-space or data limit.
#pragma once

namespace yubin::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace yubin::test
