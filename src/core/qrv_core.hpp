// Status codes, the per-thread message, the worker pool and the transform
// lock, build information and the thread stress test.
#pragma once

#include <cstdint>  // int32_t, uint64_t

#include "qrv_export.h"  // QRV_EXPORT
#include "qrv_status.h"  // QRV_STATUS_*, shared with the function table and the R code

// ---- Thread message and exception mapping (library-internal) ----

/// Replaces the calling thread's message by at most 511 bytes of `text`
/// (null counts as empty) and zero-fills the rest of the 512-byte buffer.
void qrv_set_message(const char* text) noexcept;
/// Empties the calling thread's message.
void qrv_clear_message() noexcept;
/// Only inside a catch-all handler: maps the exception being handled to
/// 4, 5, 6 or 7 and writes its reason to the calling thread's message.
int32_t qrv_status_from_exception() noexcept;

extern "C" {

/// The calling thread's message; never null.
QRV_EXPORT const char* qrv_message(void);

// ---- Process-wide pool and transform lock ----

/// Takes the transform lock and grows the pool to `nthreads` - 1 workers.
/// 0: the lock is held, release it with qrv_pool_leave. 5: the lock is free
/// and the message says why. A system error from locking propagates.
QRV_EXPORT int32_t qrv_pool_enter(int32_t nthreads);
/// Releases the transform lock taken by a successful qrv_pool_enter. A thread
/// may fork inside the bracket; the child then holds the lock as well (its
/// copy of the thread calls qrv_pool_leave) and no pool of the parent.
QRV_EXPORT void qrv_pool_leave(void);
/// Stops, joins and deletes the pool under the transform lock; system errors
/// from locking or joining propagate.
QRV_EXPORT void qrv_pool_shutdown(void);
/// Worker threads plus one; 1 while no pool exists. Takes no lock.
QRV_EXPORT uint64_t qrv_pool_size(void);
/// std::thread::hardware_concurrency(), at least 1.
QRV_EXPORT uint64_t qrv_hardware_threads(void);
/// Default worker count of the function table; stored unchecked.
QRV_EXPORT void qrv_set_default_workers(int32_t n);
QRV_EXPORT int32_t qrv_default_workers(void);

// ---- Build information and status probe ----

QRV_EXPORT int32_t qrv_simd_width(void);
QRV_EXPORT const char* qrv_simd_backend(void);
QRV_EXPORT int32_t qrv_fma(void);
QRV_EXPORT const char* qrv_threading_mode(void);
QRV_EXPORT const char* qrv_complex_path(void);
QRV_EXPORT const char* qrv_fp_contract(void);
/// Throws the exception of `kind` (4 to 7) and returns the status it maps to;
/// any other kind returns 0 and clears the message.
QRV_EXPORT int32_t qrv_status_probe(int32_t kind);

// ---- Thread stress test ----

/// Runs `lifetimes` private thread groups of `nthreads` participants through
/// `generations` job rounds each and checks the summed job results.
QRV_EXPORT int32_t qrv_thread_stress(int32_t nthreads, int32_t lifetimes, int32_t generations,
                                     double* total);

}  // extern "C"
