// Fast transform lengths: the nearest lengths whose prime factors all lie in
// {2, 3, 5} (real transforms) or {2, 3, 5, 7, 11} (complex transforms).
//
// Both functions are exact for every 64-bit length and never wrap:
// - qrv_good_size asks ducc0 up to 2^52 (the largest length the callers pass
//   on). Above that ducc0's search forms 2n and 3n, which may wrap, so the
//   same search runs here in 128-bit arithmetic; when the smallest fast
//   length >= n does not fit in 64 bits the result is 0 ("no such length").
// - qrv_prev_good_size compares d <= n/3 instead of 3d <= n (and likewise for
//   every other factor), which is the same test for integers and never forms
//   a product above n.
#include <cstdint>  // uint64_t, UINT64_MAX

#include "ducc0/fft/fft.h"  // ducc0::detail_fft::util1d
#include "qrv_engine.hpp"

namespace {

using qrv_u128 = unsigned __int128;

constexpr uint64_t qrv_ducc0_size_limit = uint64_t(1) << 52;

// Smallest f * 2^a * 3^b >= n, or `best` if that is smaller. All values stay
// below 6n, far inside 128 bits for a 64-bit n.
qrv_u128 qrv_next23(qrv_u128 n, qrv_u128 x, qrv_u128 best) {
  while (x < n) x *= 2;
  for (;;) {
    if (x < n) {
      x *= 3;
    } else {
      if (x < best) best = x;
      if (x == n || (x & 1) != 0) return best;
      x >>= 1;  // give up a factor 2; a factor 3 may fit now
    }
  }
}

// The smallest fast length >= n, for n above the small lengths that are fast
// already. The power of two >= n is below 2n and bounds the search.
qrv_u128 qrv_next_good_wide(uint64_t n, bool real) {
  const qrv_u128 target = n;
  qrv_u128 best = 2 * target;
  // The real flavour runs the outer two loops once, with factor 1.
  for (qrv_u128 f11 = 1; f11 < best; f11 *= 11) {
    for (qrv_u128 f7 = f11; f7 < best; f7 *= 7) {
      for (qrv_u128 f5 = f7; f5 < best; f5 *= 5) {
        best = qrv_next23(target, f5, best);
        if (best == target) return best;
      }
      if (real) break;
    }
    if (real) break;
  }
  return best;
}

}  // namespace

extern "C" uint64_t qrv_good_size(uint64_t n, int32_t real) {
  if (n <= qrv_ducc0_size_limit)
    return real != 0 ? ducc0::detail_fft::util1d::good_size_real(n)
                     : ducc0::detail_fft::util1d::good_size_cmplx(n);
  const qrv_u128 best = qrv_next_good_wide(n, real != 0);
  return best > UINT64_MAX ? 0 : static_cast<uint64_t>(best);
}

extern "C" uint64_t qrv_prev_good_size(uint64_t n, int32_t real) {
  if (real != 0 ? n <= 6 : n <= 12) return n;
  uint64_t best = 1;
  // Each loop stops once the next factor would pass n; x <= n / p is the
  // overflow-free form of p * x <= n.
  for (uint64_t f11 = 1;;) {
    for (uint64_t f7 = f11;;) {
      for (uint64_t f5 = f7;;) {
        uint64_t d = f5;
        while (d <= n / 2) d *= 2;
        if (d > best) best = d;
        // Trade factors 2 for factors 3 while any factor 2 is left.
        for (;;) {
          if (d <= n / 3)
            d *= 3;
          else if (d % 2 == 0)
            d /= 2;
          else
            break;
          if (d > best) best = d;
        }
        if (f5 > n / 5) break;
        f5 *= 5;
      }
      if (real != 0 || f7 > n / 7) break;
      f7 *= 7;
    }
    if (real != 0 || f11 > n / 11) break;
    f11 *= 11;
  }
  return best;
}
