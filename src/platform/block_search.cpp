#include "platform/block_search.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(YUBIN_CPU_CHOICE) && defined(__x86_64__) && defined(__GNUC__)
#define YUBIN_BLOCK_SEARCH_CPU_CHOICE 1
#include <immintrin.h>
#endif

namespace yubin::platform {
namespace {

const char* LineEndPlain(const char* from, const char* end) {
  const auto* cr =
      static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from) + 1));
  const void* stop = std::memchr(from, kCtrlZ, static_cast<std::size_t>(cr - from));
  return stop != nullptr ? static_cast<const char*>(stop) : cr;
}

// Whether `at`, inside the block and after `lineStart`, begins a line: it follows a CR, or
// the LF of a CR LF. Bytes before `lineStart` are not looked at: they may lie outside the
// block, and a line start is never preceded by an LF that counts.
bool BeginsLine(const char* at, const char* lineStart) {
  return at[-1] == '\r' || (at[-1] == '\n' && at - 2 >= lineStart && at[-2] == '\r');
}

// The first of the places marked in `hits` (bit k: `at` + k) that begins a line or holds a
// Ctrl-Z.
[[maybe_unused]] const char* FirstLineStart(std::uint64_t hits, const char* at,
                                            const char* lineStart, const char* end) {
  for (; hits != 0; hits &= hits - 1) {
    const char* found = at + std::countr_zero(hits);
    if (found >= end) return end;  // the loads run past the sentinel
    if (*found == kCtrlZ || BeginsLine(found, lineStart)) return found;
  }
  return nullptr;
}

const char* LineStartPlain(const char* lineStart, const char* end, char first) {
  const char* from = lineStart + 1;
  const char* found = end;
  while (from < end) {
    const auto* hit =
        static_cast<const char*>(std::memchr(from, first, static_cast<std::size_t>(end - from)));
    if (hit == nullptr) break;
    if (BeginsLine(hit, lineStart)) {
      found = hit;
      break;
    }
    from = hit + 1;
  }
  const void* stop =
      std::memchr(lineStart + 1, kCtrlZ, static_cast<std::size_t>(found - (lineStart + 1)));
  return stop != nullptr ? static_cast<const char*>(stop) : found;
}

// The wide forms of the line end look at a register's width of bytes at a time for a CR or
// a Ctrl-Z; the sentinel stops them. The wide forms of the line start do not walk the lines
// one by one: they look 64 bytes at a time for `first` right after a byte of at most CR (CR
// and LF are among them), and for a Ctrl-Z, few enough places that only those are checked
// for standing at a line start. The bytes before `at` are in the block: `at` - 1 is
// `lineStart` or later.
#if defined(__SSE2__)
const char* LineEndSse2(const char* from, const char*) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  for (const char* at = from;; at += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, ctrlZ));
    auto hits = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (hits != 0) return at + std::countr_zero(hits);
  }
}

// Bit k: byte k of the 64 at `at` is `wanted`.
std::uint64_t Matches64(const char* at, char wanted) {
  const __m128i pattern = _mm_set1_epi8(wanted);
  std::uint64_t bits = 0;
  for (std::ptrdiff_t part = 0; part < 4; ++part) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
    bits |=
        std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)))}
        << (16 * part);
  }
  return bits;
}

const char* LineStartSse2(const char* lineStart, const char* end, char first) {
  const __m128i wanted = _mm_set1_epi8(first);
  const __m128i upToCr = _mm_set1_epi8('\r');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  for (const char* at = lineStart + 1; at < end; at += 64) {
    __m128i near = _mm_setzero_si128();
    for (std::ptrdiff_t part = 0; part < 4; ++part) {
      const char* here = at + 16 * part;
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(here));
      __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(here - 1));
      __m128i afterLow = _mm_cmpeq_epi8(_mm_min_epu8(before, upToCr), before);
      near = _mm_or_si128(near, _mm_and_si128(_mm_cmpeq_epi8(bytes, wanted), afterLow));
      near = _mm_or_si128(near, _mm_cmpeq_epi8(bytes, ctrlZ));
    }
    if (_mm_movemask_epi8(near) == 0) continue;
    std::uint64_t hits =
        (Matches64(at, first) & (Matches64(at - 1, '\r') | Matches64(at - 1, '\n'))) |
        Matches64(at, kCtrlZ);
    if (const char* found = FirstLineStart(hits, at, lineStart, end)) return found;
  }
  return end;
}
#endif

#if defined(YUBIN_BLOCK_SEARCH_CPU_CHOICE)
[[gnu::target("avx2")]] const char* LineEndAvx2(const char* from, const char*) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i ctrlZ = _mm256_set1_epi8(kCtrlZ);
  for (const char* at = from;; at += 32) {
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    __m256i stops = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, cr), _mm256_cmpeq_epi8(bytes, ctrlZ));
    auto hits = static_cast<std::uint32_t>(_mm256_movemask_epi8(stops));
    if (hits != 0) return at + std::countr_zero(hits);
  }
}

[[gnu::target("avx2")]] std::uint64_t Near32(const char* at, __m256i wanted, __m256i upToCr,
                                             __m256i ctrlZ) {
  __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
  __m256i afterLow = _mm256_cmpeq_epi8(_mm256_min_epu8(before, upToCr), before);
  __m256i near = _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(bytes, wanted), afterLow),
                                 _mm256_cmpeq_epi8(bytes, ctrlZ));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(near));
}

[[gnu::target("avx2")]] const char* LineStartAvx2(const char* lineStart, const char* end,
                                                  char first) {
  const __m256i wanted = _mm256_set1_epi8(first);
  const __m256i upToCr = _mm256_set1_epi8('\r');
  const __m256i ctrlZ = _mm256_set1_epi8(kCtrlZ);
  for (const char* at = lineStart + 1; at < end; at += 64) {
    std::uint64_t low = Near32(at, wanted, upToCr, ctrlZ);
    std::uint64_t high = Near32(at + 32, wanted, upToCr, ctrlZ);
    std::uint64_t hits = low | high << 32;
    if (hits == 0) continue;
    if (const char* found = FirstLineStart(hits, at, lineStart, end)) return found;
  }
  return end;
}

[[gnu::target("avx512bw")]] const char* LineEndAvx512(const char* from, const char*) {
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i ctrlZ = _mm512_set1_epi8(kCtrlZ);
  for (const char* at = from;; at += 64) {
    __m512i bytes = _mm512_loadu_si512(at);
    std::uint64_t hits = _mm512_cmpeq_epi8_mask(bytes, cr) | _mm512_cmpeq_epi8_mask(bytes, ctrlZ);
    if (hits != 0) return at + std::countr_zero(hits);
  }
}

[[gnu::target("avx512bw")]] const char* LineStartAvx512(const char* lineStart, const char* end,
                                                        char first) {
  const __m512i wanted = _mm512_set1_epi8(first);
  const __m512i upToCr = _mm512_set1_epi8('\r');
  const __m512i ctrlZ = _mm512_set1_epi8(kCtrlZ);
  for (const char* at = lineStart + 1; at < end; at += 64) {
    __m512i bytes = _mm512_loadu_si512(at);
    __m512i before = _mm512_loadu_si512(at - 1);
    std::uint64_t hits =
        _mm512_mask_cmple_epu8_mask(_mm512_cmpeq_epi8_mask(bytes, wanted), before, upToCr) |
        _mm512_cmpeq_epi8_mask(bytes, ctrlZ);
    if (hits == 0) continue;
    if (const char* found = FirstLineStart(hits, at, lineStart, end)) return found;
  }
  return end;
}
#endif

struct FormTable {
  std::array<BlockSearch, 4> forms{};
  std::size_t count = 0;
  std::size_t chosen = 0;

  FormTable() {
    forms[count++] = {"plain", LineEndPlain, LineStartPlain, true};
#if defined(__SSE2__)
    forms[count++] = {"SSE2", LineEndSse2, LineStartSse2, true};
#endif
#if defined(YUBIN_BLOCK_SEARCH_CPU_CHOICE)
    __builtin_cpu_init();
    forms[count++] = {"AVX2", LineEndAvx2, LineStartAvx2, __builtin_cpu_supports("avx2") != 0};
    forms[count++] = {"AVX-512BW", LineEndAvx512, LineStartAvx512,
                      __builtin_cpu_supports("avx512bw") != 0};
#endif
    for (std::size_t form = 0; form < count; ++form) {
      if (forms[form].runs) chosen = form;
    }
  }
};

const FormTable& Table() {
  static const FormTable table;
  return table;
}

}  // namespace

std::span<const BlockSearch> BlockSearchForms() {
  const FormTable& table = Table();
  return {table.forms.data(), table.count};
}

const BlockSearch& ChosenBlockSearch() { return Table().forms[Table().chosen]; }

}  // namespace yubin::platform
