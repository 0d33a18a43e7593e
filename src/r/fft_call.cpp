// The .Call routine for the four Fourier transforms of R arrays, with
// zero-filled enlargement, cutting through a view and normalisation.
#include <complex>  // std::complex
#include <cstring>  // std::memset

#include <R_ext/Complex.h>  // Rcomplex
#include <Rinternals.h>     // R's native interface

#include "qrv_engine.hpp"  // qrv_layout, the transforms
#include "qrv_r.hpp"

static_assert(sizeof(Rcomplex) == sizeof(std::complex<double>),
              "R's complex numbers must be two packed doubles");

// Registered as "qrv_fft_call". Every failure, ours and the engine's, ends in
// qrv_raise; until then the frame holds only fixed tables and R protections.
extern "C" SEXP qrv_fft(SEXP x, SEXP kind_, SEXP dims, SEXP axes, SEXP lens, SEXP forward_,
                        SEXP norm_, SEXP nthreads_) {
  const int kind = Rf_asInteger(kind_);
  const int ndim = LENGTH(dims);
  const int naxes = LENGTH(axes);
  const int forward = Rf_asLogical(forward_);
  const int norm = Rf_asInteger(norm_);
  const int nthreads = Rf_asInteger(nthreads_);
  const int xtype = TYPEOF(x);

  if (ndim < 1 || ndim > qrv_max_dims || naxes < 1 || naxes > ndim || LENGTH(lens) != naxes)
    qrv_raise(QRV_STATUS_INTERNAL, "inconsistent shape arguments");
  // What the package's R code promises is checked here too, so that no call
  // reads or writes outside the vectors it was given.
  if (TYPEOF(dims) != REALSXP || TYPEOF(lens) != REALSXP || TYPEOF(axes) != INTSXP)
    qrv_raise(QRV_STATUS_INTERNAL, "dims and lens must be double vectors, axes an integer vector");
  if (xtype != REALSXP && xtype != CPLXSXP)
    qrv_raise(QRV_STATUS_INTERNAL, "x must be a double or complex vector");
  if (kind == 1 && xtype != REALSXP)
    qrv_raise(QRV_STATUS_INTERNAL, "real-to-complex transform needs a double vector");
  if (kind == 2 && xtype != CPLXSXP)
    qrv_raise(QRV_STATUS_INTERNAL, "complex-to-real transform needs a complex vector");

  uint64_t d[qrv_max_dims];       // extents of x
  uint64_t tshape[qrv_max_dims];  // transform shape
  uint64_t ishape[qrv_max_dims];
  uint64_t oshape[qrv_max_dims];
  int64_t istrides[qrv_max_dims];
  uint64_t n[qrv_max_dims];  // output lengths, in list order
  int32_t axis[qrv_max_dims];

  qrv_read_transform_shape(x, dims, axes, lens, ndim, naxes, d, tshape, n, axis);

  const int last = axis[naxes - 1];
  for (int i = 0; i < ndim; ++i) ishape[i] = oshape[i] = tshape[i];
  if (kind == 1) oshape[last] = tshape[last] / 2 + 1;
  if (kind == 2) ishape[last] = tshape[last] / 2 + 1;

  const uint64_t in_elsize = xtype == CPLXSXP ? 16 : 8;
  const uint64_t out_elsize = kind == 2 ? 8 : 16;
  const uint64_t ocount = qrv_checked_count(oshape, ndim, out_elsize);
  const uint64_t icount = qrv_checked_count(ishape, ndim, in_elsize);

  SEXP result = Rf_protect(Rf_allocVector(kind == 2 ? REALSXP : CPLXSXP,
                                          static_cast<R_xlen_t>(ocount)));
  void* p_out = kind == 2 ? static_cast<void*>(REAL(result)) : static_cast<void*>(COMPLEX(result));
  if (ocount == 0 || icount == 0) {
    // Only a half spectrum of a zero-length last axis has elements here; it
    // is the transform of nothing, so zeros rather than whatever R allocated.
    if (ocount != 0) std::memset(p_out, 0, ocount * out_elsize);
    Rf_unprotect(1);
    return result;
  }

  if (kind < 0 || kind > 2) qrv_raise(QRV_STATUS_INTERNAL, "transform kind must be 0, 1 or 2");

  const void* p_x = xtype == CPLXSXP ? static_cast<const void*>(COMPLEX(x))
                                     : static_cast<const void*>(REAL(x));
  bool enlarge = false;
  for (int i = 0; i < ndim; ++i)
    if (d[i] < ishape[i]) enlarge = true;

  int nprotect = 1;
  const void* p_in = p_x;
  if (enlarge) {
    SEXP padded = Rf_protect(Rf_allocVector(xtype, static_cast<R_xlen_t>(icount)));
    ++nprotect;
    void* p_padded = xtype == CPLXSXP ? static_cast<void*>(COMPLEX(padded))
                                      : static_cast<void*>(REAL(padded));
    std::memset(p_padded, 0, icount * in_elsize);
    qrv_copy_padded(p_x, d, p_padded, ishape, ndim, in_elsize);
    p_in = p_padded;
    qrv_column_major_strides(ishape, ndim, istrides);
  } else {
    // The input layout selects the leading block of x: shrinking axes are
    // cut by the extents alone, x keeps its own strides.
    qrv_column_major_strides(d, ndim, istrides);
  }

  const qrv_layout in{ndim, ishape, istrides};
  const qrv_layout out{ndim, oshape, nullptr};
  const double fct = qrv_norm_factor(norm, n, naxes, 1, 0);
  int32_t status;
  if (kind == 1)
    status = qrv_r2c(&in, p_in, &out, p_out, naxes, axis, forward, fct, nthreads);
  else if (kind == 2)
    status = qrv_c2r(&in, p_in, &out, p_out, naxes, axis, forward, fct, nthreads);
  else if (xtype == CPLXSXP)
    status = qrv_c2c(&in, p_in, &out, p_out, naxes, axis, forward, fct, nthreads);
  else
    status = qrv_c2c_real(&in, p_in, &out, p_out, naxes, axis, forward, fct, nthreads);
  if (status != QRV_STATUS_OK) qrv_raise(status, qrv_message());
  Rf_unprotect(nprotect);
  return result;
}
