// The transform engine: the strided layout record, the six transforms over
// ducc0 and the fast transform lengths.
#pragma once

#include <cstdint>  // int32_t, int64_t, uint64_t

#include "qrv_core.hpp"  // QRV_EXPORT, status codes

extern "C" {

/// One strided array: `ndim` > 0 axes, `shape[ndim]` extents (none zero) and
/// `strides[ndim]` in elements (none negative), or null strides for the
/// contiguous column-major layout. Part of the function table's binary
/// interface (qrv_api_layout in qrv_api.h).
typedef struct qrv_layout {
  int32_t ndim;
  const uint64_t* shape;
  const int64_t* strides;
} qrv_layout;

// Every transform returns a status; on failure the reason is in the calling
// thread's message (qrv_message), on success the message is empty. Complex
// data are pairs of doubles, real part first; real data are doubles.

/// Complex to complex; in place when input and output are the same view.
QRV_EXPORT int32_t qrv_c2c(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                           int32_t naxes, const int32_t* axes, int32_t forward, double fct,
                           int32_t nthreads);
/// Real to half spectrum: the last listed axis has n/2+1 complex elements.
QRV_EXPORT int32_t qrv_r2c(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                           int32_t naxes, const int32_t* axes, int32_t forward, double fct,
                           int32_t nthreads);
/// Half spectrum to real; the output layout decides the real extent.
QRV_EXPORT int32_t qrv_c2r(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                           int32_t naxes, const int32_t* axes, int32_t forward, double fct,
                           int32_t nthreads);
/// Real input, full complex spectrum of the input's shape.
QRV_EXPORT int32_t qrv_c2c_real(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                                int32_t naxes, const int32_t* axes, int32_t forward, double fct,
                                int32_t nthreads);
/// DCT of type 1 to 4; in place when input and output are the same view.
QRV_EXPORT int32_t qrv_dct(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                           int32_t naxes, const int32_t* axes, int32_t type, double fct,
                           int32_t ortho, int32_t nthreads);
/// DST of type 1 to 4; in place when input and output are the same view.
QRV_EXPORT int32_t qrv_dst(const qrv_layout* in, const void* x, const qrv_layout* out, void* y,
                           int32_t naxes, const int32_t* axes, int32_t type, double fct,
                           int32_t ortho, int32_t nthreads);

/// Smallest fast length >= n: factors {2,3,5} (real) or {2,3,5,7,11} (complex).
QRV_EXPORT uint64_t qrv_good_size(uint64_t n, int32_t real);
/// Largest fast length <= n of the same flavour.
QRV_EXPORT uint64_t qrv_prev_good_size(uint64_t n, int32_t real);

}  // extern "C"
