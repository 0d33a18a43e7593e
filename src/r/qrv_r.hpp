// Internal declarations of the R layer: the input preparation that the two
// transform routines share, status reporting and the codes that the
// package's R code passes.
#pragma once

#include <cstdint>  // int32_t, int64_t, uint64_t

#include <Rinternals.h>  // SEXP, Rcomplex

#include "arrays.hpp"      // qrv_max_dims, element sizes, normalisation modes, the copy
#include "qrv_core.hpp"    // QRV_EXPORT, status codes
#include "qrv_routines.h"  // the registered routines and the hooks

// R's complex vectors are handed to the engine in place.
static_assert(sizeof(Rcomplex) == qrv_complex_bytes,
              "R's complex numbers must be two packed doubles");

// R allocates no vector longer than 2^52 (R_XLEN_T_MAX); it is also the
// largest length for which the fast-length functions are relied on.
constexpr uint64_t qrv_r_length_limit = uint64_t{1} << 52;

// Transform kinds of "qrv_fft_call", numbered as the package's R code passes
// them.
constexpr int qrv_kind_c2c = 0;  // complex to complex; for a double x, its full spectrum
constexpr int qrv_kind_r2c = 1;  // real to half spectrum
constexpr int qrv_kind_c2r = 2;  // half spectrum to real

/// Element count of `shape[ndim]` with overflow checks; a nonzero count must
/// stay within R's vector length limit (2^52) and its byte size within 64 bits.
/// On failure it ends the .Call through qrv_raise with status 3.
uint64_t qrv_checked_count(const uint64_t* shape, int32_t ndim, uint64_t elsize);

/// True when the R vector `x` has exactly as many elements as the product
/// of `shape[ndim]` (a product beyond 64 bits matches no vector).
bool qrv_length_matches(const uint64_t* shape, int32_t ndim, SEXP x) noexcept;

// The transform routines keep their per-axis tables in their own frames, with
// qrv_max_dims entries each, so an R error that leaves the frame has nothing
// to release; the check below holds them to that many axes.

/// Ends the .Call with status 7, "inconsistent shape arguments", unless
/// `x_fits` holds, ndim is 1 to 64, naxes is 1 to ndim and lens has naxes
/// entries; then with status 7 unless dims and lens are double vectors and
/// axes an integer vector.
void qrv_check_shape_arguments(int32_t ndim, int32_t naxes, SEXP dims, SEXP axes, SEXP lens,
                               bool x_fits);

/// Reads the extents of x from `dims` into `d` and `tshape`, then for the
/// k-th listed axis its number from `axes` into `axis[k]` and its output
/// length from `lens` into `n[k]` and into `tshape` along that axis, checking
/// each value where it is read ("axis out of range" first for an axis), and
/// last that x holds the product of `d` elements. Ends the .Call through
/// qrv_raise on a fault. The caller has checked the counts and vector types.
void qrv_read_transform_shape(SEXP x, SEXP dims, SEXP axes, SEXP lens, int32_t ndim, int32_t naxes,
                              uint64_t* d, uint64_t* tshape, uint64_t* n, int32_t* axis);

/// The data the engine reads for x (extents `d`, a double or complex
/// vector) in the input shape `ishape` of `icount` > 0 elements, with its
/// strides in `istrides`. When some extent of x is smaller than ishape's, a
/// new zero-filled vector of x's type holding x's common leading block, which
/// also cuts the shrinking axes; it is protected here and counted in
/// `*nprotect`. Otherwise x's own data through the column-major strides of
/// `d`, which cut x along the shrinking axes without a copy.
const void* qrv_transform_input(SEXP x, const uint64_t* d, const uint64_t* ishape, int32_t ndim,
                                uint64_t icount, int64_t* istrides, int* nprotect);

extern "C" {

/// Signals `code` and `message` (null: "") as an R condition through the
/// package's qrv_signal_status; never returns. The caller must hold nothing
/// but R protections.
[[noreturn]] QRV_EXPORT void qrv_raise(int32_t code, const char* message);

}  // extern "C"
