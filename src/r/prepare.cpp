// Element counts within R's limits, zero-padded copies of R arrays,
// normalisation factors and the conversion of a status into an R condition.
#include <cmath>    // std::isfinite, std::trunc, sqrtl
#include <cstring>  // std::memcpy
#include <limits>   // std::numeric_limits

#include <Rinternals.h>  // R's native interface

#include "qrv_r.hpp"

namespace {

#if defined(__x86_64__) || defined(__i386__)
// The factors are formed in the x87 80-bit format; elsewhere long double
// is whatever the platform gives.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format");
#endif

}  // namespace

uint64_t qrv_checked_count(const uint64_t* shape, int32_t ndim, uint64_t elsize) {
  uint64_t p = 1;
  for (int32_t i = 0; i < ndim; ++i) {
    // A zero product shields the extents after it from the overflow test.
    if (p != 0 && shape[i] > std::numeric_limits<uint64_t>::max() / p)
      qrv_raise(QRV_STATUS_OVERFLOW, "array size overflows");
    p *= shape[i];
  }
  if (p == 0) return 0;
  if (p > qrv_r_length_limit || (elsize != 0 && p > std::numeric_limits<uint64_t>::max() / elsize))
    qrv_raise(QRV_STATUS_OVERFLOW, "result exceeds R's vector length limit");
  return p;
}

void qrv_copy_padded(const void* src, const uint64_t* src_shape, void* dst,
                     const uint64_t* dst_shape, int32_t ndim, uint64_t elsize) noexcept {
  uint64_t sstride[qrv_max_dims];
  uint64_t dstride[qrv_max_dims];
  uint64_t block[qrv_max_dims];
  uint64_t pos[qrv_max_dims];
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

bool qrv_length_matches(const uint64_t* shape, int32_t ndim, SEXP x) noexcept {
  uint64_t p = 1;
  bool overflows = false;
  for (int32_t i = 0; i < ndim; ++i) {
    if (shape[i] == 0) return XLENGTH(x) == 0;  // a zero extent makes the product 0
    if (p > std::numeric_limits<uint64_t>::max() / shape[i]) overflows = true;
    p *= shape[i];
  }
  return !overflows && p == static_cast<uint64_t>(XLENGTH(x));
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
  if (mode == 0 || count < 1) return 1.0;
  long double p = 1.0L;
  const long double m = static_cast<long double>(multiplier);
  const long double a = static_cast<long double>(addend);
  for (int32_t i = 0; i < count; ++i)
    p *= (static_cast<long double>(lengths[i]) + a) * m;
  // One rounding to double, at the end.
  if (mode == 2) return static_cast<double>(1.0L / p);
  return static_cast<double>(1.0L / sqrtl(p));
}

extern "C" void qrv_raise(int32_t code, const char* message) {
  SEXP ns = Rf_protect(R_FindNamespace(Rf_mkString("qorva")));
  SEXP msg = Rf_protect(Rf_mkString(message != nullptr ? message : ""));
  SEXP scode = Rf_protect(Rf_ScalarInteger(code));
  SEXP call = Rf_protect(Rf_lang3(Rf_install("qrv_signal_status"), scode, msg));
  Rf_eval(call, ns);
  // qrv_signal_status signals a condition; reaching this line is a bug of
  // the package's R code.
  Rf_unprotect(4);
  Rf_error("qorva: internal error %d", code);
}

void qrv_read_transform_shape(SEXP x, SEXP dims, SEXP axes, SEXP lens, int32_t ndim,
                              int32_t naxes, uint64_t* d, uint64_t* tshape, uint64_t* n,
                              int32_t* axis) {
  const double* p_dims = REAL(dims);
  for (int i = 0; i < ndim; ++i) {
    if (!qrv_is_extent(p_dims[i]))
      qrv_raise(QRV_STATUS_INVALID, "dims must hold finite, non-negative whole numbers below 2^64");
    d[i] = static_cast<uint64_t>(p_dims[i]);
    tshape[i] = d[i];
  }
  const int* p_axes = INTEGER(axes);
  const double* p_lens = REAL(lens);
  for (int k = 0; k < naxes; ++k) {
    const int a = p_axes[k];
    axis[k] = a;
    if (a < 0 || a >= ndim) qrv_raise(QRV_STATUS_INVALID, "axis out of range");
    if (!qrv_is_extent(p_lens[k]))
      qrv_raise(QRV_STATUS_INVALID, "lens must hold finite, non-negative whole numbers below 2^64");
    n[k] = static_cast<uint64_t>(p_lens[k]);
    tshape[a] = n[k];
  }
  if (!qrv_length_matches(d, ndim, x))
    qrv_raise(QRV_STATUS_INTERNAL, "length of x differs from the product of dims");
}
