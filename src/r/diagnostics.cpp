// The .Call routines that are not transforms of R arrays: build information,
// fast lengths, the function table's default worker count, the status probe,
// the thread stress test and the one-dimensional check transform.
#include <cmath>  // std::isfinite

#include <Rinternals.h>  // R's native interface

#include "qrv_core.hpp"    // build getters, pool, probe, stress test
#include "qrv_engine.hpp"  // qrv_c2c, qrv_good_size, qrv_prev_good_size
#include "qrv_r.hpp"

#ifndef QRV_DUCC0_COMMIT
#error "QRV_DUCC0_COMMIT must be set by the build (SHA-1 of the ducc0 source archive)"
#endif
#ifndef QRV_SCIPY_COMMIT
#error "QRV_SCIPY_COMMIT must be set by the build"
#endif

// Registered as "qrv_info".
extern "C" SEXP qrv_info(void) {
  const char* names[] = {
      "ducc0_commit", "scipy_commit",     "simd_backend", "simd_width",  "fma", "threading",
      "pool_size",    "hardware_threads", "complex_path", "fp_contract", ""};
  SEXP info = Rf_protect(Rf_mkNamed(VECSXP, names));
  SET_VECTOR_ELT(info, 0, Rf_mkString(QRV_DUCC0_COMMIT));
  SET_VECTOR_ELT(info, 1, Rf_mkString(QRV_SCIPY_COMMIT));
  SET_VECTOR_ELT(info, 2, Rf_mkString(qrv_simd_backend()));
  SET_VECTOR_ELT(info, 3, Rf_ScalarInteger(qrv_simd_width()));
  SET_VECTOR_ELT(info, 4, Rf_ScalarLogical(qrv_fma()));
  SET_VECTOR_ELT(info, 5, Rf_mkString(qrv_threading_mode()));
  SET_VECTOR_ELT(info, 6, Rf_ScalarReal(static_cast<double>(qrv_pool_size())));
  SET_VECTOR_ELT(info, 7, Rf_ScalarReal(static_cast<double>(qrv_hardware_threads())));
  SET_VECTOR_ELT(info, 8, Rf_mkString(qrv_complex_path()));
  SET_VECTOR_ELT(info, 9, Rf_mkString(qrv_fp_contract()));
  Rf_unprotect(1);
  return info;
}

// Registered as "qrv_scratch_c2c_call": the unnormalised 1-D transform of the
// whole vector on one worker, a check of the engine that bypasses the shape
// handling of qrv_fft.
extern "C" SEXP qrv_scratch_c2c_call(SEXP x, SEXP forward_) {
  if (TYPEOF(x) != CPLXSXP) Rf_error("internal: complex vector expected");
  const R_xlen_t n = XLENGTH(x);
  SEXP y = Rf_protect(Rf_allocVector(CPLXSXP, n));
  if (n < 1) {
    Rf_unprotect(1);
    return y;
  }
  const uint64_t shape[1] = {static_cast<uint64_t>(n)};
  const qrv_layout layout{1, shape, nullptr};
  const int32_t axes[1] = {0};
  const int forward = Rf_asLogical(forward_);
  const int32_t status =
      qrv_c2c(&layout, COMPLEX(x), &layout, COMPLEX(y), 1, axes, forward, 1.0, 1);
  if (status != QRV_STATUS_OK) Rf_error("qorva engine error %d: %s", status, qrv_message());
  Rf_unprotect(1);
  return y;
}

// Registered as "qrv_stress_call".
extern "C" SEXP qrv_stress_call(SEXP nthreads, SEXP lifetimes, SEXP generations) {
  const int t = Rf_asInteger(nthreads);
  const int l = Rf_asInteger(lifetimes);
  const int g = Rf_asInteger(generations);
  double total = 0.0;
  const int32_t status = qrv_thread_stress(t, l, g, &total);
  if (status != QRV_STATUS_OK)
    Rf_error("qorva thread stress failed (%d): %s", status, qrv_message());
  return Rf_ScalarReal(total);
}

// Registered as "qrv_lengths_call". Lengths are truncated toward zero; a
// length the fast-length functions do not cover is an error, never a search
// that overflows or runs away.
extern "C" SEXP qrv_lengths_call(SEXP lengths, SEXP real_, SEXP previous_) {
  if (TYPEOF(lengths) != REALSXP) Rf_error("qorva: lengths must be a double vector");
  const R_xlen_t n = XLENGTH(lengths);
  const int real = Rf_asLogical(real_);
  const int previous = Rf_asLogical(previous_);
  SEXP r = Rf_protect(Rf_allocVector(REALSXP, n));
  if (n < 1) {
    Rf_unprotect(1);
    return r;
  }
  const double* p_len = REAL(lengths);
  double* p_r = REAL(r);
  for (R_xlen_t i = 0; i < n; ++i) {
    const double v = p_len[i];
    if (!std::isfinite(v) || v < 0.0 || v > static_cast<double>(qrv_r_length_limit))
      Rf_error("qorva: lengths must be finite, non-negative and at most 2^52");
    const uint64_t m = static_cast<uint64_t>(v);
    const uint64_t answer = previous != 0 ? qrv_prev_good_size(m, real) : qrv_good_size(m, real);
    p_r[i] = static_cast<double>(answer);
  }
  Rf_unprotect(1);
  return r;
}

// Registered as "qrv_set_workers_call": the default worker count of the
// function table, stored unchecked (NA arrives as INT_MIN).
extern "C" SEXP qrv_set_workers_call(SEXP n) {
  qrv_set_default_workers(Rf_asInteger(n));
  return R_NilValue;
}

// Registered as "qrv_probe_call".
extern "C" SEXP qrv_probe_call(SEXP kind) {
  return Rf_ScalarInteger(qrv_status_probe(Rf_asInteger(kind)));
}
