// The preparation that both transform routines share: the checks of the
// shape arguments, element counts within R's limits, the transform shape,
// the input as a view of x or as a zero-filled copy; and the conversion of a
// status into an R condition.
#include <cstring>  // std::memset
#include <limits>   // std::numeric_limits

#include <Rinternals.h>  // R's native interface

#include "qrv_r.hpp"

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

void qrv_check_shape_arguments(int32_t ndim, int32_t naxes, SEXP dims, SEXP axes, SEXP lens,
                               bool x_fits) {
  if (!x_fits || ndim < 1 || ndim > qrv_max_dims || naxes < 1 || naxes > ndim ||
      LENGTH(lens) != naxes)
    qrv_raise(QRV_STATUS_INTERNAL, "inconsistent shape arguments");
  // What the package's R code promises is checked here too, so that no call
  // reads or writes outside the vectors it was given.
  if (TYPEOF(dims) != REALSXP || TYPEOF(lens) != REALSXP || TYPEOF(axes) != INTSXP)
    qrv_raise(QRV_STATUS_INTERNAL, "dims and lens must be double vectors, axes an integer vector");
}

void qrv_read_transform_shape(SEXP x, SEXP dims, SEXP axes, SEXP lens, int32_t ndim, int32_t naxes,
                              uint64_t* d, uint64_t* tshape, uint64_t* n, int32_t* axis) {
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

const void* qrv_transform_input(SEXP x, const uint64_t* d, const uint64_t* ishape, int32_t ndim,
                                uint64_t icount, int64_t* istrides, int* nprotect) {
  const int xtype = TYPEOF(x);
  const uint64_t elsize = xtype == CPLXSXP ? qrv_complex_bytes : qrv_real_bytes;
  const void* p_x =
      xtype == CPLXSXP ? static_cast<const void*>(COMPLEX(x)) : static_cast<const void*>(REAL(x));
  bool enlarge = false;
  for (int32_t i = 0; i < ndim; ++i)
    if (d[i] < ishape[i]) enlarge = true;
  if (!enlarge) {
    // The input layout selects the leading block of x: shrinking axes are
    // cut by the extents alone, x keeps its own strides.
    qrv_column_major_strides(d, ndim, istrides);
    return p_x;
  }
  SEXP padded = Rf_protect(Rf_allocVector(xtype, static_cast<R_xlen_t>(icount)));
  ++*nprotect;
  void* p_padded =
      xtype == CPLXSXP ? static_cast<void*>(COMPLEX(padded)) : static_cast<void*>(REAL(padded));
  std::memset(p_padded, 0, icount * elsize);
  qrv_copy_padded(p_x, d, p_padded, ishape, ndim, elsize);
  qrv_column_major_strides(ishape, ndim, istrides);
  return p_padded;
}
