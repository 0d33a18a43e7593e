// Column-major arrays as the R routines hand them to the engine: element
// sizes, strides, enlargement with zeros and cutting in one copy, and the
// normalisation factors. Nothing here uses R.
#pragma once

#include <cstdint>  // int32_t, int64_t, uint64_t

#include "qrv_core.hpp"  // QRV_EXPORT

/// Most axes the copy below takes: it keeps its working values in fixed
/// tables of this many entries. The R routines accept no more axes.
constexpr int32_t qrv_max_dims = 64;

/// Element sizes in bytes: a real element is one double, a complex element
/// two, real part first.
constexpr uint64_t qrv_real_bytes = 8;
constexpr uint64_t qrv_complex_bytes = 16;

/// Normalisation modes, numbered as the package's R code passes them. Every
/// mode other than none and n scales as ortho does.
constexpr int32_t qrv_norm_none = 0;   // no scaling
constexpr int32_t qrv_norm_ortho = 1;  // 1/sqrt(P)
constexpr int32_t qrv_norm_n = 2;      // 1/P

/// Copies the common leading block of the column-major array `src`
/// (extents `src_shape`) into `dst` (extents `dst_shape`), one contiguous run
/// along axis 0 at a time. `dst` must already be zero where nothing lands;
/// source elements outside the block are not read. ndim is 1 to 64.
void qrv_copy_padded(const void* src, const uint64_t* src_shape, void* dst,
                     const uint64_t* dst_shape, int32_t ndim, uint64_t elsize) noexcept;

/// True when `v` is a finite whole number in [0, 2^64), which converts to
/// uint64_t exactly.
bool qrv_is_extent(double v) noexcept;

/// Column-major element strides of `shape[ndim]`: 1 along axis 0, then the
/// running product. The caller keeps the product within R's length limit.
void qrv_column_major_strides(const uint64_t* shape, int32_t ndim, int64_t* strides) noexcept;

extern "C" {

/// Scale factor of normalisation mode `mode` over `count` lengths: 1 for
/// qrv_norm_none or no lengths, 1/P for qrv_norm_n, 1/sqrt(P) otherwise,
/// where P is the product of (length + addend) * multiplier, formed in x87
/// extended precision and rounded to double once.
QRV_EXPORT double qrv_norm_factor(int32_t mode, const uint64_t* lengths, int32_t count,
                                  uint64_t multiplier, int32_t addend);

}  // extern "C"
