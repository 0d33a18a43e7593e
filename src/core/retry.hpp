// Retrying where a failure cannot be reported: in a worker thread, and while
// a group of threads is torn down.
#pragma once

#include <chrono>        // std::chrono::milliseconds
#include <mutex>         // std::mutex, std::unique_lock
#include <system_error>  // std::system_error
#include <thread>        // std::this_thread

/// Sleeps a little longer on each failed attempt, up to 10 ms.
inline void qrv_back_off(int& attempt) {
  if (attempt < 10) ++attempt;
  std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
}

/// Locks `lock`, retrying after a pause when the platform reports a failure.
/// A default mutex fails to lock only when its memory is corrupt, so this is
/// a guard, not a path the library expects to take; giving up instead would
/// end the process (an exception leaving a thread) or free state that another
/// thread still uses.
inline void qrv_lock_retrying(std::unique_lock<std::mutex>& lock) {
  int attempt = 0;
  for (;;) {
    try {
      lock.lock();
      return;
    } catch (const std::system_error&) {
      qrv_back_off(attempt);
    }
  }
}
