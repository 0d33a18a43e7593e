// The .Call routine for the four Fourier transforms of R arrays, with
// zero-filled enlargement, cutting through a view and normalisation.
#include <cstring>  // std::memset

#include <Rinternals.h>  // R's native interface

#include "qrv_engine.hpp"  // qrv_layout, the transforms
#include "qrv_r.hpp"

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

  qrv_check_shape_arguments(ndim, naxes, dims, axes, lens, true);
  if (xtype != REALSXP && xtype != CPLXSXP)
    qrv_raise(QRV_STATUS_INTERNAL, "x must be a double or complex vector");
  if (kind == qrv_kind_r2c && xtype != REALSXP)
    qrv_raise(QRV_STATUS_INTERNAL, "real-to-complex transform needs a double vector");
  if (kind == qrv_kind_c2r && xtype != CPLXSXP)
    qrv_raise(QRV_STATUS_INTERNAL, "complex-to-real transform needs a complex vector");

  uint64_t d[qrv_max_dims];       // extents of x
  uint64_t tshape[qrv_max_dims];  // transform shape
  uint64_t ishape[qrv_max_dims];
  uint64_t oshape[qrv_max_dims];
  int64_t istrides[qrv_max_dims];
  uint64_t n[qrv_max_dims];  // output lengths, in list order
  int32_t axis[qrv_max_dims];

  qrv_read_transform_shape(x, dims, axes, lens, ndim, naxes, d, tshape, n, axis);

  // The half spectrum lies along the last listed axis.
  const int last = axis[naxes - 1];
  for (int i = 0; i < ndim; ++i) ishape[i] = oshape[i] = tshape[i];
  if (kind == qrv_kind_r2c) oshape[last] = tshape[last] / 2 + 1;
  if (kind == qrv_kind_c2r) ishape[last] = tshape[last] / 2 + 1;

  const bool real_out = kind == qrv_kind_c2r;
  const uint64_t in_elsize = xtype == CPLXSXP ? qrv_complex_bytes : qrv_real_bytes;
  const uint64_t out_elsize = real_out ? qrv_real_bytes : qrv_complex_bytes;
  const uint64_t ocount = qrv_checked_count(oshape, ndim, out_elsize);
  const uint64_t icount = qrv_checked_count(ishape, ndim, in_elsize);

  SEXP result =
      Rf_protect(Rf_allocVector(real_out ? REALSXP : CPLXSXP, static_cast<R_xlen_t>(ocount)));
  void* p_out = real_out ? static_cast<void*>(REAL(result)) : static_cast<void*>(COMPLEX(result));
  if (ocount == 0 || icount == 0) {
    // Only a half spectrum of a zero-length last axis has elements here; it
    // is the transform of nothing, so zeros rather than whatever R allocated.
    if (ocount != 0) std::memset(p_out, 0, ocount * out_elsize);
    Rf_unprotect(1);
    return result;
  }

  if (kind != qrv_kind_c2c && kind != qrv_kind_r2c && kind != qrv_kind_c2r)
    qrv_raise(QRV_STATUS_INTERNAL, "transform kind must be 0, 1 or 2");

  int nprotect = 1;
  const void* p_in = qrv_transform_input(x, d, ishape, ndim, icount, istrides, &nprotect);

  const qrv_layout in{ndim, ishape, istrides};
  const qrv_layout out{ndim, oshape, nullptr};
  const double fct = qrv_norm_factor(norm, n, naxes, 1, 0);
  // Kind 0 of a double x is the full complex spectrum of a real array.
  const bool full_spectrum = kind == qrv_kind_c2c && xtype == REALSXP;
  int32_t status;
  if (full_spectrum)
    status = qrv_c2c_real(&in, p_in, &out, p_out, naxes, axis, forward, fct, nthreads);
  else if (kind == qrv_kind_c2c)
    status = qrv_c2c(&in, p_in, &out, p_out, naxes, axis, forward, fct, nthreads);
  else if (kind == qrv_kind_r2c)
    status = qrv_r2c(&in, p_in, &out, p_out, naxes, axis, forward, fct, nthreads);
  else
    status = qrv_c2r(&in, p_in, &out, p_out, naxes, axis, forward, fct, nthreads);
  if (status != QRV_STATUS_OK) qrv_raise(status, qrv_message());
  Rf_unprotect(nprotect);
  return result;
}
