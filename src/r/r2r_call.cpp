// The .Call routine for DCTs and DSTs of real R arrays, with zero-filled
// enlargement, cutting through a view and the length rules of each type.
#include <Rinternals.h>  // R's native interface

#include "qrv_engine.hpp"  // qrv_layout, qrv_dct, qrv_dst
#include "qrv_r.hpp"

// Registered as "qrv_r2r_call". Every failure ends in qrv_raise; until then
// the frame holds only fixed tables and R protections.
extern "C" SEXP qrv_r2r(SEXP x, SEXP dst_, SEXP dims, SEXP axes, SEXP lens, SEXP type_, SEXP norm_,
                        SEXP ortho_, SEXP nthreads_) {
  const int dst = Rf_asInteger(dst_);
  const int type = Rf_asInteger(type_);
  const int ndim = LENGTH(dims);
  const int naxes = LENGTH(axes);
  const int norm = Rf_asInteger(norm_);
  const int ortho = Rf_asLogical(ortho_);
  const int nthreads = Rf_asInteger(nthreads_);
  const int xtype = TYPEOF(x);

  qrv_check_shape_arguments(ndim, naxes, dims, axes, lens, xtype == REALSXP);

  uint64_t d[qrv_max_dims];       // extents of x
  uint64_t tshape[qrv_max_dims];  // input and output shape
  int64_t istrides[qrv_max_dims];
  uint64_t n[qrv_max_dims];  // output lengths, in list order
  int32_t axis[qrv_max_dims];

  qrv_read_transform_shape(x, dims, axes, lens, ndim, naxes, d, tshape, n, axis);

  const uint64_t count = qrv_checked_count(tshape, ndim, qrv_real_bytes);
  SEXP result = Rf_protect(Rf_allocVector(REALSXP, static_cast<R_xlen_t>(count)));
  if (count == 0) {
    Rf_unprotect(1);
    return result;
  }

  int nprotect = 1;
  const void* p_in = qrv_transform_input(x, d, tshape, ndim, count, istrides, &nprotect);

  // Each axis contributes 2(n-1) for DCT-I, 2(n+1) for DST-I and 2n otherwise.
  const int32_t addend = type == 1 ? (dst != 0 ? 1 : -1) : 0;
  const double fct = qrv_norm_factor(norm, n, naxes, 2, addend);

  const qrv_layout in{ndim, tshape, istrides};
  const qrv_layout out{ndim, tshape, nullptr};
  const int32_t status =
      dst != 0 ? qrv_dst(&in, p_in, &out, REAL(result), naxes, axis, type, fct, ortho, nthreads)
               : qrv_dct(&in, p_in, &out, REAL(result), naxes, axis, type, fct, ortho, nthreads);
  if (status != QRV_STATUS_OK) qrv_raise(status, qrv_message());
  Rf_unprotect(nprotect);
  return result;
}
