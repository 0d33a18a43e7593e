// The thread stress test: private thread groups that run one job many times
// over, in the start/wait/count-down pattern of a worker pool.
#include <atomic>              // std::atomic
#include <condition_variable>  // std::condition_variable
#include <cstdint>             // uint64_t, int64_t
#include <functional>          // std::function
#include <mutex>               // std::mutex, std::lock_guard, std::unique_lock
#include <system_error>        // std::system_error
#include <thread>              // std::thread
#include <vector>              // std::vector

#include "qrv_core.hpp"
#include "retry.hpp"  // qrv_back_off, qrv_lock_retrying

namespace {

using stress_job = std::function<void(uint64_t)>;

// A group of n participants: the caller and n - 1 workers, which each run the
// job once per generation with their own index (the caller 0, the k-th
// worker k). One mutex guards job, generation, pending and stop.
class stress_pool {
 public:
  // Starts the n - 1 workers. If reserving or starting fails, the workers
  // started so far are stopped and joined before the failure propagates.
  explicit stress_pool(uint64_t participants) {
    try {
      threads.reserve(participants - 1);
      for (uint64_t index = 0; index + 1 < participants; ++index) {
        threads.emplace_back([this, index] { worker_loop(index); });
      }
    } catch (...) {
      stop_and_join();
      throw;
    }
  }

  stress_pool(const stress_pool&) = delete;
  stress_pool& operator=(const stress_pool&) = delete;

  ~stress_pool() { stop_and_join(); }

  // One generation: every worker and the calling thread run `work` once;
  // returns when all have finished. `work` must outlive the group.
  void run(const stress_job& work) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      job = &work;
      ++generation;
      pending = threads.size();
    }
    start_cv.notify_all();
    work(0);
    std::unique_lock<std::mutex> lock(mutex);
    done_cv.wait(lock, [this] { return pending == 0; });
    job = nullptr;
  }

 private:
  // Worker with 0-based index i; runs the job with i + 1. The stop flag is
  // tested first, so a worker that finds both it and a new generation ends
  // without running the job (the flag is set only after the last generation).
  void worker_loop(uint64_t index) {
    uint64_t seen = 0;
    for (;;) {
      const stress_job* current;
      {
        std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
        qrv_lock_retrying(lock);
        start_cv.wait(lock, [this, seen] { return stop || generation != seen; });
        if (stop) return;
        seen = generation;
        current = job;
      }
      (*current)(index + 1);
      std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
      qrv_lock_retrying(lock);
      if (--pending == 0) done_cv.notify_one();
    }
  }

  // Sets the stop flag, wakes every worker and joins them in start order.
  // Cannot report, so it retries a failed lock or join until it succeeds:
  // the group's memory must not be freed while one of its workers runs.
  void stop_and_join() noexcept {
    {
      std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
      qrv_lock_retrying(lock);
      stop = true;
    }
    start_cv.notify_all();
    for (std::thread& worker : threads) {
      int attempt = 0;
      while (worker.joinable()) {
        try {
          worker.join();
        } catch (const std::system_error&) {
          qrv_back_off(attempt);
        }
      }
    }
  }

  std::vector<std::thread> threads;  // the workers, in start order
  std::mutex mutex;
  std::condition_variable start_cv;  // workers wait for a generation or stop
  std::condition_variable done_cv;   // the caller waits for pending == 0
  const stress_job* job = nullptr;   // the current generation's job, not owned
  uint64_t generation = 0;           // generations started so far
  uint64_t pending = 0;              // workers yet to finish this generation
  bool stop = false;                 // set once, at teardown
};

}  // namespace

extern "C" int32_t qrv_thread_stress(int32_t nthreads, int32_t lifetimes, int32_t generations,
                                     double* total) {
  try {
    const uint64_t n = nthreads >= 1 ? static_cast<uint64_t>(nthreads) : 1;
    std::atomic<uint64_t> sum{0};  // wraps modulo 2^64
    // Declared before the groups, which it outlives.
    const stress_job job = [&sum](uint64_t index) { sum.fetch_add(index + 1); };
    for (int32_t life = 0; life < lifetimes; ++life) {
      stress_pool group(n);
      for (int32_t round = 0; round < generations; ++round) group.run(job);
    }
    const uint64_t reached = sum.load();
    if (total != nullptr) *total = static_cast<double>(reached);
    // Counts widened with their signs; a negative one makes the product differ
    // from the 0 that was reached.
    const uint64_t expected = static_cast<uint64_t>(static_cast<int64_t>(lifetimes)) *
                              static_cast<uint64_t>(static_cast<int64_t>(generations)) *
                              (n * (n + 1) / 2);
    if (reached == expected) return QRV_STATUS_OK;
    qrv_set_message("thread stress total differed from the expected total");
    return QRV_STATUS_INTERNAL;
  } catch (...) {
    return qrv_status_from_exception();
  }
}
