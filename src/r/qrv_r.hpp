// Internal declarations of the R layer: array preparation, status reporting
// and the .Call routines that init.cpp registers.
#pragma once

#include <cstdint>  // int32_t, uint64_t

#include <Rinternals.h>  // SEXP

#include "qrv_core.hpp"  // QRV_EXPORT, status codes

// Most axes any routine of this layer accepts; the per-axis tables of the
// transform routines live in their own frames with this many entries, so an
// R error that leaves the frame has nothing to release.
constexpr int32_t qrv_max_dims = 64;

// R allocates no vector longer than 2^52 (R_XLEN_T_MAX); it is also the
// largest length for which the fast-length functions are relied on.
constexpr uint64_t qrv_r_length_limit = uint64_t{1} << 52;

/// Element count of `shape[ndim]` with overflow checks; a nonzero count must
/// stay within R's vector length limit (2^52) and its byte size within 64 bits.
/// On failure it ends the .Call through qrv_raise with status 3.
uint64_t qrv_checked_count(const uint64_t* shape, int32_t ndim, uint64_t elsize);

/// Copies the common leading block of the column-major array `src`
/// (extents `src_shape`) into `dst` (extents `dst_shape`), one contiguous run
/// along axis 0 at a time. `dst` must already be zero where nothing lands;
/// source elements outside the block are not read. ndim is 1 to 64.
void qrv_copy_padded(const void* src, const uint64_t* src_shape, void* dst,
                     const uint64_t* dst_shape, int32_t ndim, uint64_t elsize) noexcept;

/// True when `v` is a finite whole number in [0, 2^64), which converts to
/// uint64_t exactly.
bool qrv_is_extent(double v) noexcept;

/// True when the R vector `x` has exactly as many elements as the product
/// of `shape[ndim]` (a product beyond 64 bits matches no vector).
bool qrv_length_matches(const uint64_t* shape, int32_t ndim, SEXP x) noexcept;

/// Reads the extents of x from `dims` into `d` and `tshape`, then for the
/// k-th listed axis its number from `axes` into `axis[k]` and its output
/// length from `lens` into `n[k]` and into `tshape` along that axis, checking
/// each value where it is read ("axis out of range" first for an axis), and
/// last that x holds the product of `d` elements. Ends the .Call through
/// qrv_raise on a fault. The caller has checked the counts and vector types.
void qrv_read_transform_shape(SEXP x, SEXP dims, SEXP axes, SEXP lens, int32_t ndim,
                              int32_t naxes, uint64_t* d, uint64_t* tshape, uint64_t* n,
                              int32_t* axis);

/// Column-major element strides of `shape[ndim]`: 1 along axis 0, then the
/// running product. The caller keeps the product within R's length limit.
void qrv_column_major_strides(const uint64_t* shape, int32_t ndim, int64_t* strides) noexcept;

extern "C" {

/// Scale factor of normalisation mode `mode` over `count` lengths: 1 for mode
/// 0 or no lengths, 1/P for mode 2, 1/sqrt(P) otherwise, where P is the
/// product of (length + addend) * multiplier, formed in x87 extended precision
/// and rounded to double once.
QRV_EXPORT double qrv_norm_factor(int32_t mode, const uint64_t* lengths, int32_t count,
                                  uint64_t multiplier, int32_t addend);

/// Signals `code` and `message` (null: "") as an R condition through the
/// package's qrv_signal_status; never returns. The caller must hold nothing
/// but R protections.
[[noreturn]] QRV_EXPORT void qrv_raise(int32_t code, const char* message);

// .Call routines, registered in init.cpp.
QRV_EXPORT SEXP qrv_fft(SEXP x, SEXP kind, SEXP dims, SEXP axes, SEXP lens, SEXP forward,
                        SEXP norm, SEXP nthreads);
QRV_EXPORT SEXP qrv_r2r(SEXP x, SEXP dst, SEXP dims, SEXP axes, SEXP lens, SEXP type,
                        SEXP norm, SEXP ortho, SEXP nthreads);
SEXP qrv_info(void);
SEXP qrv_scratch_c2c_call(SEXP x, SEXP forward);
SEXP qrv_stress_call(SEXP nthreads, SEXP lifetimes, SEXP generations);
SEXP qrv_lengths_call(SEXP lengths, SEXP real, SEXP previous);
SEXP qrv_set_workers_call(SEXP n);
SEXP qrv_probe_call(SEXP kind);

/// Getter of the function table "qorva_api_v1" (api.cpp); the table type
/// stays in qrv_api.h, so callers here only need its address.
QRV_EXPORT const struct qrv_api_v1_t* qrv_api_v1(void);

}  // extern "C"
