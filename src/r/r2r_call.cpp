// The .Call routine for DCTs and DSTs of real R arrays, with zero-filled
// enlargement, cutting through a view and the length rules of each type.
#include <cstring>  // std::memset

#include <Rinternals.h>  // R's native interface

#include "qrv_engine.hpp"  // qrv_layout, qrv_dct, qrv_dst
#include "qrv_r.hpp"

// Registered as "qrv_r2r_call". Every failure ends in qrv_raise; until then
// the frame holds only fixed tables and R protections.
extern "C" SEXP qrv_r2r(SEXP x, SEXP dst_, SEXP dims, SEXP axes, SEXP lens, SEXP type_,
                        SEXP norm_, SEXP ortho_, SEXP nthreads_) {
  const int dst = Rf_asInteger(dst_);
  const int type = Rf_asInteger(type_);
  const int ndim = LENGTH(dims);
  const int naxes = LENGTH(axes);
  const int norm = Rf_asInteger(norm_);
  const int ortho = Rf_asLogical(ortho_);
  const int nthreads = Rf_asInteger(nthreads_);
  const int xtype = TYPEOF(x);

  if (xtype != REALSXP || ndim < 1 || ndim > qrv_max_dims || naxes < 1 || naxes > ndim ||
      LENGTH(lens) != naxes)
    qrv_raise(QRV_STATUS_INTERNAL, "inconsistent shape arguments");
  // What the package's R code promises is checked here too, so that no call
  // reads or writes outside the vectors it was given.
  if (TYPEOF(dims) != REALSXP || TYPEOF(lens) != REALSXP || TYPEOF(axes) != INTSXP)
    qrv_raise(QRV_STATUS_INTERNAL, "dims and lens must be double vectors, axes an integer vector");

  uint64_t d[qrv_max_dims];       // extents of x
  uint64_t tshape[qrv_max_dims];  // input and output shape
  int64_t istrides[qrv_max_dims];
  uint64_t n[qrv_max_dims];  // output lengths, in list order
  int32_t axis[qrv_max_dims];

  qrv_read_transform_shape(x, dims, axes, lens, ndim, naxes, d, tshape, n, axis);

  const uint64_t count = qrv_checked_count(tshape, ndim, 8);
  SEXP result = Rf_protect(Rf_allocVector(REALSXP, static_cast<R_xlen_t>(count)));
  if (count == 0) {
    Rf_unprotect(1);
    return result;
  }

  bool enlarge = false;
  for (int i = 0; i < ndim; ++i)
    if (d[i] < tshape[i]) enlarge = true;

  int nprotect = 1;
  const double* p_in = REAL(x);
  if (enlarge) {
    SEXP padded = Rf_protect(Rf_allocVector(REALSXP, static_cast<R_xlen_t>(count)));
    ++nprotect;
    double* p_padded = REAL(padded);
    std::memset(p_padded, 0, count * 8);
    qrv_copy_padded(REAL(x), d, p_padded, tshape, ndim, 8);
    p_in = p_padded;
    qrv_column_major_strides(tshape, ndim, istrides);
  } else {
    // Shrinking axes are cut by the extents alone; x keeps its own strides.
    qrv_column_major_strides(d, ndim, istrides);
  }

  // Each axis contributes 2(n-1) for DCT-I, 2(n+1) for DST-I and 2n otherwise.
  double fct = 1.0;
  if (norm != 0) {
    const int32_t addend = type == 1 ? (dst != 0 ? 1 : -1) : 0;
    fct = qrv_norm_factor(norm, n, naxes, 2, addend);
  }

  const qrv_layout in{ndim, tshape, istrides};
  const qrv_layout out{ndim, tshape, nullptr};
  const int32_t status =
      dst != 0 ? qrv_dst(&in, p_in, &out, REAL(result), naxes, axis, type, fct, ortho, nthreads)
               : qrv_dct(&in, p_in, &out, REAL(result), naxes, axis, type, fct, ortho, nthreads);
  if (status != QRV_STATUS_OK) qrv_raise(status, qrv_message());
  Rf_unprotect(nprotect);
  return result;
}
