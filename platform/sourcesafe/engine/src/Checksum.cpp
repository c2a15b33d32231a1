#include "Checksum.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sourcesafe {

namespace {
// Eight tables: table[k][b] is the CRC of byte b followed by k zero bytes, so that eight bytes
// are folded in per step instead of one.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (std::size_t t = 1; t < 8; ++t)
    for (std::uint32_t i = 0; i < 256; ++i)
      tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFF];
  return tables;
}
constexpr Tables kTables = MakeTables();

// c is the running register (not yet inverted at the end).
std::uint32_t TableCrc(std::uint32_t c, const unsigned char* p, std::size_t n) {
  for (; n >= 8; p += 8, n -= 8) {
    // Little-endian order of the bytes, whatever the machine's.
    const std::uint32_t low = c ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                   std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    c = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
        kTables[4][low >> 24] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^
        kTables[0][p[7]];
  }
  for (; n > 0; ++p, --n) c = kTables[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c;
}

#if defined(__x86_64__)
// Every Get checks the content it reads, so the checksum runs over every byte fetched. With
// carry-less multiplication the data is folded 64 bytes per step into four 128-bit lanes, the
// lanes into one, and that is reduced to 32 bits (Barrett), all in the bit-reflected domain of
// this polynomial; about ten times the table's speed. Each constant is x^k mod P for the
// distance k that it folds across (reflected, as the data is).
constexpr std::uint64_t kFold512[2] = {0x154442bd4, 0x1c6e41596};  // x^(512+32), x^(512-32)
constexpr std::uint64_t kFold128[2] = {0x1751997d0, 0x0ccaa009e};  // x^(128+32), x^(128-32)
constexpr std::uint64_t kFold64 = 0x163cd6124;                     // x^64
constexpr std::uint64_t kBarrett[2] = {0x1db710641, 0x1f7011641};  // P, floor(x^64 / P)

__attribute__((target("pclmul,sse4.1"))) __m128i Fold(__m128i lane, __m128i constants,
                                                      __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// n >= 64; consumes n rounded down to 16 bytes and returns the register for them.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldedCrc(std::uint32_t c,
                                                                 const unsigned char* p,
                                                                 std::size_t n) {
  auto load = [](const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  };
  __m128i lanes[4] = {load(p), load(p + 16), load(p + 32), load(p + 48)};
  lanes[0] = _mm_xor_si128(lanes[0], _mm_cvtsi32_si128(static_cast<int>(c)));
  p += 64;
  n -= 64;
  const __m128i fold512 =
      _mm_set_epi64x(static_cast<long long>(kFold512[1]), static_cast<long long>(kFold512[0]));
  for (; n >= 64; p += 64, n -= 64)
    for (int i = 0; i < 4; ++i) lanes[i] = Fold(lanes[i], fold512, load(p + 16 * i));

  const __m128i fold128 =
      _mm_set_epi64x(static_cast<long long>(kFold128[1]), static_cast<long long>(kFold128[0]));
  __m128i x = lanes[0];
  for (int i = 1; i < 4; ++i) x = Fold(x, fold128, lanes[i]);
  for (; n >= 16; p += 16, n -= 16) x = Fold(x, fold128, load(p));

  // 128 bits to 64, then to 32 + 32 bits.
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, fold128, 0x10));
  const __m128i fold64 = _mm_set_epi64x(0, static_cast<long long>(kFold64));
  x = _mm_xor_si128(_mm_srli_si128(x, 4),
                    _mm_clmulepi64_si128(_mm_and_si128(x, low32), fold64, 0x00));

  const __m128i barrett =
      _mm_set_epi64x(static_cast<long long>(kBarrett[1]), static_cast<long long>(kBarrett[0]));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return can;
}
#endif

}  // namespace

std::uint32_t Crc32(std::string_view data) {
  std::uint32_t c = 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t n = data.size();
#if defined(__x86_64__)
  if (n >= 64 && CanFold()) {
    c = FoldedCrc(c, p, n);
    p += n & ~std::size_t{15};
    n &= 15;
  }
#endif
  return TableCrc(c, p, n) ^ 0xFFFFFFFFu;
}

}  // namespace sourcesafe
