// Test-only replacements of pthread_create and operator new in the test
// executable: both forward to the next definition (the C library's, the C++
// library's, or a sanitizer's interceptor) unless a fault is armed.
// libstdc++ starts std::thread through pthread_create, and the definitions in
// the executable take precedence over those of the shared libraries.
#include "fault_injection.hpp"

#include <dlfcn.h>    // dlsym, RTLD_NEXT
#include <errno.h>    // EAGAIN
#include <pthread.h>  // pthread_create, pthread_t, pthread_attr_t

#include <atomic>   // std::atomic
#include <cstddef>  // std::size_t
#include <cstdlib>  // std::abort
#include <new>      // std::bad_alloc

namespace {

// Negative: no refusal; otherwise the number of starts still allowed.
std::atomic<int64_t> threads_allowed{-1};
std::atomic<int64_t> starts{0};

// 0: disarmed; otherwise the number of allocations left up to and including
// the one that fails. Per thread, so that workers never see the fault.
thread_local int64_t allocations_until_failure = 0;

using pthread_create_fn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
using operator_new_fn = void* (*)(std::size_t);

}  // namespace

namespace qrv_test {

void refuse_threads_after(int64_t allowed) { threads_allowed.store(allowed < 0 ? 0 : allowed); }
void allow_threads() { threads_allowed.store(-1); }
int64_t threads_started() { return starts.load(); }

void fail_allocation(int64_t k) { allocations_until_failure = k < 1 ? 1 : k; }
bool disarm_allocation_failure() {
  const bool pending = allocations_until_failure != 0;
  allocations_until_failure = 0;
  return pending;
}

}  // namespace qrv_test

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
  static const auto next = reinterpret_cast<pthread_create_fn>(dlsym(RTLD_NEXT, "pthread_create"));
  if (next == nullptr) std::abort();
  int64_t allowed = threads_allowed.load();
  while (allowed >= 0) {
    if (allowed == 0) return EAGAIN;
    if (threads_allowed.compare_exchange_weak(allowed, allowed - 1)) break;
  }
  const int result = next(thread, attr, start, arg);
  if (result == 0) starts.fetch_add(1);
  return result;
}

void* operator new(std::size_t size) {
  if (allocations_until_failure > 0 && --allocations_until_failure == 0) throw std::bad_alloc();
  static const auto next = reinterpret_cast<operator_new_fn>(dlsym(RTLD_NEXT, "_Znwm"));
  if (next == nullptr) std::abort();
  return next(size);
}

#if QRV_TEST_TSAN
// The fork test starts threads in a child of a multi-threaded process, which
// ThreadSanitizer otherwise ends at once.
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }
#endif
