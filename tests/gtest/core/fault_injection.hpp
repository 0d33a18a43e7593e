// Test-only faults on demand: refused thread starts and failed allocations.
#pragma once

#include <cstdint>  // int64_t

// 1 in a ThreadSanitizer build (gcc names it one way, clang the other).
#if defined(__SANITIZE_THREAD__)
#define QRV_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QRV_TEST_TSAN 1
#endif
#endif
#ifndef QRV_TEST_TSAN
#define QRV_TEST_TSAN 0
#endif

namespace qrv_test {

/// Lets the next `allowed` thread starts of the process succeed and refuses
/// every later one with EAGAIN, until allow_threads().
void refuse_threads_after(int64_t allowed);
/// Ends refusing thread starts.
void allow_threads();
/// Number of threads the process has started through pthread_create.
int64_t threads_started();

/// Makes the `k`-th call of operator new from now on the calling thread throw
/// std::bad_alloc (k >= 1); later calls succeed again.
void fail_allocation(int64_t k);
/// Disarms fail_allocation on the calling thread; true when the armed
/// failure had not been reached yet.
bool disarm_allocation_failure();

}  // namespace qrv_test
