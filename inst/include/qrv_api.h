/* qorva's function table for the native code of other R packages.
 *
 * A package that lists `LinkingTo: qorva` includes this header and fetches
 * the table once, on R's main thread (for instance in its R_init_ hook):
 *
 *   typedef const qrv_api_v1_t* (*qrv_api_getter)(void);
 *   const qrv_api_v1_t* api =
 *       ((qrv_api_getter)R_GetCCallable("qorva", "qorva_api_v1"))();
 *   if (api->size < sizeof(qrv_api_v1_t) || api->version != QRV_API_VERSION) ...
 *
 * The slots use no R interface and may be called from any thread; one
 * transform runs at a time in the process, and each thread reads its own
 * message. Every transform returns a status (QRV_STATUS_*); after a nonzero
 * status, api->message() on the same thread says why.
 */
#ifndef QRV_API_H
#define QRV_API_H

#include <stdint.h> /* int32_t, int64_t, uint64_t */

#include "qrv_status.h" /* QRV_STATUS_*, the statuses every transform returns */

#ifdef __cplusplus
extern "C" {
#endif

#define QRV_API_VERSION 1

/* One strided array, column-major: `ndim` > 0 axes, `shape[ndim]` extents
 * (none zero), `strides[ndim]` in elements (none negative), or null strides
 * for the contiguous layout in which axis 0 varies fastest. Complex elements
 * are two doubles, real part first; real elements are doubles. */
typedef struct qrv_api_layout {
  int32_t ndim;
  const uint64_t* shape;
  const int64_t* strides;
} qrv_api_layout;

/* Fourier transforms: axes are 0-based and used in the order given; r2c and
 * c2r halve the last listed axis to n/2+1 complex elements. `forward` nonzero
 * selects the forward direction; the result is multiplied by `fct` once.
 * `nthreads` 0 takes the default set from R, negative counts from the
 * hardware threads (-1: all); at most 2 under _R_CHECK_LIMIT_CORES_. */
typedef int32_t (*qrv_api_fft_fn)(const qrv_api_layout* in, const void* x,
                                  const qrv_api_layout* out, void* y, int32_t naxes,
                                  const int32_t* axes, int32_t forward, double fct,
                                  int32_t nthreads);
/* DCT and DST of `type` 1 to 4, orthonormalised when `ortho` is nonzero. */
typedef int32_t (*qrv_api_r2r_fn)(const qrv_api_layout* in, const void* x,
                                  const qrv_api_layout* out, void* y, int32_t naxes,
                                  const int32_t* axes, int32_t type, double fct, int32_t ortho,
                                  int32_t nthreads);

/* The table: 72 bytes, fixed for version 1. */
typedef struct qrv_api_v1_t {
  uint64_t size;    /* 72 */
  uint64_t version; /* 1 */
  qrv_api_fft_fn c2c;
  qrv_api_fft_fn r2c;
  qrv_api_fft_fn c2r;
  qrv_api_r2r_fn dct;
  qrv_api_r2r_fn dst;
  /* Smallest fast length >= n (real flavour when `real` is nonzero);
   * 0 for n outside 1 to 2^52. */
  uint64_t (*good_size)(uint64_t n, int32_t real);
  /* The calling thread's message; never null. */
  const char* (*message)(void);
} qrv_api_v1_t;

#ifdef __cplusplus
}
#endif

#endif /* QRV_API_H */
