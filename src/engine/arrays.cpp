// Column-major strides, the zero-padded copy and the normalisation factors.
#include "arrays.hpp"

#include <cmath>    // std::isfinite, std::trunc, sqrtl
#include <complex>  // std::complex
#include <cstring>  // std::memcpy
#include <limits>   // std::numeric_limits

static_assert(sizeof(double) == qrv_real_bytes, "a real element is one double");
static_assert(sizeof(std::complex<double>) == qrv_complex_bytes,
              "a complex element is two packed doubles");

#if defined(__x86_64__) || defined(__i386__)
// The factors are formed in the x87 80-bit format; elsewhere long double
// is whatever the platform gives.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format");
#endif

void qrv_copy_padded(const void* src, const uint64_t* src_shape, void* dst,
                     const uint64_t* dst_shape, int32_t ndim, uint64_t elsize) noexcept {
  uint64_t sstride[qrv_max_dims];
  uint64_t dstride[qrv_max_dims];
  uint64_t block[qrv_max_dims];
  uint64_t pos[qrv_max_dims];
  if (ndim < 1) return;
  uint64_t ss = 1, ds = 1;
  for (int32_t k = 0; k < ndim; ++k) {
    sstride[k] = ss;
    dstride[k] = ds;
    ss *= src_shape[k];
    ds *= dst_shape[k];
    block[k] = src_shape[k] < dst_shape[k] ? src_shape[k] : dst_shape[k];
    if (block[k] == 0) return;
    pos[k] = 0;
  }
  const auto* s = static_cast<const unsigned char*>(src);
  auto* d = static_cast<unsigned char*>(dst);
  const uint64_t run = block[0] * elsize;
  if (ndim == 1) {
    std::memcpy(d, s, run);
    return;
  }
  // Odometer over axes 1 .. ndim-1; the offsets follow the counters so that
  // each run costs one addition per changed counter, not a full recompute.
  uint64_t soff = 0, doff = 0;
  for (;;) {
    std::memcpy(d + doff * elsize, s + soff * elsize, run);
    int32_t k = 1;
    for (; k < ndim; ++k) {
      if (++pos[k] < block[k]) {
        soff += sstride[k];
        doff += dstride[k];
        break;
      }
      soff -= (block[k] - 1) * sstride[k];
      doff -= (block[k] - 1) * dstride[k];
      pos[k] = 0;
    }
    if (k == ndim) return;
  }
}

bool qrv_is_extent(double v) noexcept {
  // 2^64 itself is the first double that no longer fits.
  return std::isfinite(v) && v >= 0.0 && v < 18446744073709551616.0 && std::trunc(v) == v;
}

void qrv_column_major_strides(const uint64_t* shape, int32_t ndim, int64_t* strides) noexcept {
  int64_t s = 1;
  for (int32_t i = 0; i < ndim; ++i) {
    strides[i] = s;
    s *= static_cast<int64_t>(shape[i]);
  }
}

extern "C" double qrv_norm_factor(int32_t mode, const uint64_t* lengths, int32_t count,
                                  uint64_t multiplier, int32_t addend) {
  if (mode == qrv_norm_none || count < 1) return 1.0;
  long double p = 1.0L;
  const long double m = static_cast<long double>(multiplier);
  const long double a = static_cast<long double>(addend);
  for (int32_t i = 0; i < count; ++i) p *= (static_cast<long double>(lengths[i]) + a) * m;
  // One rounding to double, at the end.
  if (mode == qrv_norm_n) return static_cast<double>(1.0L / p);
  return static_cast<double>(1.0L / sqrtl(p));
}
