// The worker pool that runs ducc0's parallel work, the process-wide transform
// lock, ducc0's pool hooks and the worker-count settings.
#include <pthread.h>  // pthread_atfork

#include <algorithm>           // std::min, std::max
#include <atomic>              // std::atomic
#include <condition_variable>  // std::condition_variable
#include <cstddef>             // std::size_t
#include <cstdio>              // std::snprintf
#include <deque>               // std::deque
#include <functional>          // std::function
#include <mutex>               // std::mutex, std::lock_guard, std::unique_lock
#include <system_error>        // std::system_error
#include <thread>              // std::thread
#include <utility>             // std::move, std::exchange
#include <vector>              // std::vector

#include "ducc0/infra/threading.h"
#include "qrv_core.hpp"
#include "retry.hpp"  // qrv_back_off, qrv_lock_retrying

namespace {

// A worker retries a failed lock of the task mutex (qrv_lock_retrying): no
// task is lost, and it cannot hold up a join for good, since stop_and_join
// needs the same mutex before it joins, so a mutex that stays broken makes it
// fail before it waits for any worker.

class qrv_pool;
void qrv_pool_worker_loop(qrv_pool* pool);

// Counts the shares of a parallel region that have not finished yet.
class qrv_countdown {
 public:
  explicit qrv_countdown(size_t count) : left(count) {}
  void count_down(size_t n) {
    std::lock_guard<std::mutex> lock(mutex);
    left -= n;
    if (left == 0) done.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [this] { return left == 0; });
  }

 private:
  std::mutex mutex;
  std::condition_variable done;
  size_t left;
};

// The pool on which ducc0 runs its parallel regions. Starts with no worker,
// grows on request, never shrinks, and hands tasks out first in, first out.
// grow, stop_and_join and the destructor run under the transform lock;
// nthreads and adjust_nthreads read the atomic worker count without a lock.
class qrv_pool final : public ducc0::detail_threading::thread_pool {
 public:
  qrv_pool() = default;
  qrv_pool(const qrv_pool&) = delete;
  qrv_pool& operator=(const qrv_pool&) = delete;

  // On the library's road the pool is destroyed only after stop_and_join has
  // joined every worker, and then there is nothing left to stop. A pool that
  // still has workers cannot be freed while they may touch it, and dropping
  // its queue would lose work; so when stopping fails here, where it cannot be
  // reported, the destructor retries until every worker has been joined.
  ~qrv_pool() override {
    int attempt = 0;
    while (!workers.empty()) {
      try {
        stop_and_join();
      } catch (...) {
        qrv_back_off(attempt);
      }
    }
  }

  size_t nthreads() const override { return worker_count.load(); }

  // The calling thread plus every worker, capped at the request; 1 on a
  // thread inside a parallel region (every worker, and the caller's own
  // share), so nested requests run on one thread and no task waits for a
  // worker that is busy with another task of the same region.
  size_t adjust_nthreads(size_t requested) const override {
    if (ducc0::detail_threading::in_parallel_region) return 1;
    const size_t available = worker_count.load() + 1;
    return requested == 0 ? available : std::min(requested, available);
  }

  // Queues a task for the next idle worker. A failure to lock or to enlarge
  // the queue propagates with nothing queued.
  void submit(std::function<void()> task) override {
    {
      std::lock_guard<std::mutex> lock(tasks_mutex);
      tasks.push_back(std::move(task));
    }
    tasks_cv.notify_one();
  }

  // Runs work(0) on the calling thread and work(1) ... work(nthreads - 1) as
  // queued tasks, and returns once all have finished. ducc0's own version
  // leaves the region when a submission fails (the queue cannot grow, or the
  // task's callable cannot be allocated) while the tasks queued before still
  // refer to its frame; here the failure waits for those tasks first. The
  // shares themselves do not throw: ducc0 catches their failures inside them.
  void parallel_for(size_t nthreads, std::function<void(size_t)> work) override {
    if (nthreads == 0) return;
    if (nthreads == 1) {
      work(0);
      return;
    }
    qrv_countdown pending(nthreads - 1);
    for (size_t i = 1; i < nthreads; ++i) {
      try {
        submit([&work, &pending, i] {
          work(i);
          pending.count_down(1);
        });
      } catch (...) {
        pending.count_down(nthreads - i);  // the shares that were never queued
        pending.wait();
        throw;
      }
    }
    try {
      work(0);
    } catch (...) {
      pending.wait();
      throw;
    }
    pending.wait();
  }

  // Starts workers until there are `target`. The new storage of `workers` is
  // obtained before a thread is started and the running threads are moved
  // into it only afterwards, so a thread that fails to start, or memory that
  // runs out, leaves `workers` and `worker_count` counting exactly the
  // workers started so far; the exception propagates.
  void grow(size_t target) {
    while (workers.size() < target) {
      if (workers.size() < workers.capacity()) {
        workers.emplace_back([this] { qrv_pool_worker_loop(this); });
      } else {
        std::vector<std::thread> larger;
        larger.reserve(std::min(target, std::max<size_t>(2 * workers.size(), 4)));
        std::thread started([this] { qrv_pool_worker_loop(this); });
        for (std::thread& worker : workers) larger.push_back(std::move(worker));
        larger.push_back(std::move(started));
        workers.swap(larger);
      }
      worker_count.store(workers.size());
    }
  }

  // Sets the stop flag, wakes every worker and joins them in start order;
  // each worker ends only once the queue is empty. A failure to lock or to
  // join propagates; the workers joined so far stay joined.
  void stop_and_join() {
    {
      std::lock_guard<std::mutex> lock(tasks_mutex);
      stop_requested = true;
    }
    tasks_cv.notify_all();
    for (std::thread& worker : workers) {
      if (worker.joinable()) worker.join();
    }
    workers.clear();
    worker_count.store(0);
  }

 private:
  friend void qrv_pool_worker_loop(qrv_pool* pool);

  std::vector<std::thread> workers;         // started workers, in start order
  std::atomic<size_t> worker_count{0};      // size of `workers`, read without a lock
  std::deque<std::function<void()>> tasks;  // queued tasks, oldest first
  std::mutex tasks_mutex;                   // guards tasks and stop_requested
  std::condition_variable tasks_cv;         // idle workers wait here
  bool stop_requested = false;              // set once, never reset
};

// Body of every worker: takes tasks in queue order until the pool stops and
// the queue is empty. ducc0's tasks set the thread's active pool themselves
// and catch the failures of their work; a task that throws anyway (or holds
// no callable) is dropped so that the worker survives and keeps serving the
// queue, since an exception leaving a thread would end the process.
void qrv_pool_worker_loop(qrv_pool* pool) {
  ducc0::detail_threading::in_parallel_region = true;
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(pool->tasks_mutex, std::defer_lock);
      qrv_lock_retrying(lock);
      pool->tasks_cv.wait(lock, [pool] { return pool->stop_requested || !pool->tasks.empty(); });
      if (pool->tasks.empty()) return;  // stopped, and nothing left to run
      task = std::move(pool->tasks.front());
      pool->tasks.pop_front();
    }
    try {
      task();
    } catch (...) {
    }
  }
}

// The transform lock: held from a successful qrv_pool_enter to qrv_pool_leave
// and for the whole of qrv_pool_shutdown; it also guards creating, growing and
// destroying the pool. Constant-initialised, so it exists before any code of
// the library runs.
std::mutex qrv_pool_mutex;

// The process-wide pool. A heap object rather than a static one, so that no
// static destructor joins threads while the library is unloaded or the
// process ends; published only once it is completely built.
std::atomic<qrv_pool*> qrv_global_pool{nullptr};

std::atomic<int32_t> qrv_default_worker_count{1};

// The pool that ducc0 work on this thread runs on; set by ducc0's tasks.
thread_local ducc0::detail_threading::thread_pool* qrv_active_pool = nullptr;

// The process-wide pool, created with no worker on first use. Only with the
// transform lock held. A failed allocation propagates and leaves no pool.
qrv_pool* qrv_pool_instance() {
  qrv_pool* pool = qrv_global_pool.load();
  if (pool == nullptr) {
    pool = new qrv_pool();
    qrv_global_pool.store(pool);
  }
  return pool;
}

// ---- fork ----
// R users fork (parallel::mclapply). A child has none of its parent's threads,
// so a pool inherited from the parent would queue tasks that nothing runs and
// its first parallel region would wait for ever. Before a fork the forking
// thread takes the transform lock, so that no transform, pool creation, growth
// or shutdown is half done when the process is copied (a fork from another
// thread waits for the running transform to end). Afterwards the parent simply
// releases the lock and keeps its pool. The child forgets the inherited pool
// without joining or deleting it (its workers do not exist there, and its
// mutex may have been held by one of them), leaking its memory, and then
// releases the lock, which it holds as the copy of the forking thread; its
// next need creates a new pool.
//
// A thread that forks inside its own bracket (between qrv_pool_enter and
// qrv_pool_leave) already holds the lock, which is not recursive: it forks
// without taking it, and neither side releases it in the handlers. The parent
// goes on with its transform and its pool; the child, as the copy of that
// thread, still holds the lock and releases it with its own qrv_pool_leave,
// by which time its inherited pool is gone and a parallel region there starts
// a new one.

// Set on the thread that holds the transform lock, from a successful
// qrv_pool_enter to qrv_pool_leave and during qrv_pool_shutdown; a child
// inherits the forking thread's value with the lock itself.
thread_local bool qrv_holds_transform_lock = false;

// Whether the prepare handler took the lock; the three handlers run on the
// forking thread, so the parent and the child read what it wrote.
thread_local bool qrv_fork_took_lock = false;

// Marks the calling thread as the holder for the life of the object.
struct qrv_lock_holder_mark {
  qrv_lock_holder_mark() { qrv_holds_transform_lock = true; }
  ~qrv_lock_holder_mark() { qrv_holds_transform_lock = false; }
  qrv_lock_holder_mark(const qrv_lock_holder_mark&) = delete;
  qrv_lock_holder_mark& operator=(const qrv_lock_holder_mark&) = delete;
};

void qrv_fork_prepare() {
  qrv_fork_took_lock = false;
  if (qrv_holds_transform_lock) return;
  try {
    qrv_pool_mutex.lock();
    qrv_fork_took_lock = true;
  } catch (...) {
    // fork anyway; the child drops the pool all the same
  }
}

void qrv_fork_parent() {
  if (qrv_fork_took_lock) qrv_pool_mutex.unlock();
}

void qrv_fork_child() {
  qrv_pool* inherited = qrv_global_pool.exchange(nullptr);
  if (inherited != nullptr && qrv_active_pool == inherited) qrv_active_pool = nullptr;
  if (qrv_fork_took_lock) qrv_pool_mutex.unlock();
}

// Registered once when the library is loaded. glibc drops the handlers of a
// library when it is unloaded, so they never outlive this code. Without the
// handlers (registration can fail only for lack of memory) everything but
// forking with a live pool still works.
struct qrv_fork_registration {
  qrv_fork_registration() { pthread_atfork(qrv_fork_prepare, qrv_fork_parent, qrv_fork_child); }
};
const qrv_fork_registration qrv_fork_registered;

}  // namespace

// ---- what ducc0 leaves to the embedding program ----
namespace ducc0 {
namespace detail_threading {

// Declared by ducc0_custom_lowlevel_threading.h; ducc0 sets it around the
// caller's own share of a parallel region, and pool workers keep it set.
thread_local bool in_parallel_region = false;

thread_pool* set_active_pool(thread_pool* new_pool) {
  return std::exchange(qrv_active_pool, new_pool);
}

// The thread's active pool, else the process-wide one, which is created here
// when ducc0 first asks inside a transform (the transform lock is held then).
thread_pool* get_active_pool() {
  if (qrv_active_pool != nullptr) return qrv_active_pool;
  return qrv_pool_instance();
}

size_t available_hardware_threads() { return static_cast<size_t>(qrv_hardware_threads()); }

}  // namespace detail_threading
}  // namespace ducc0

extern "C" {

int32_t qrv_pool_enter(int32_t nthreads) {
  qrv_pool_mutex.lock();  // a system error propagates; the lock is not held
  if (nthreads <= 1) {
    qrv_holds_transform_lock = true;
    return QRV_STATUS_OK;
  }
  try {
    qrv_pool_instance()->grow(static_cast<size_t>(nthreads) - 1);
    qrv_holds_transform_lock = true;
    return QRV_STATUS_OK;
  } catch (const std::system_error& e) {
    // Composed in a fixed buffer, so reporting a refused thread needs no
    // memory; qrv_set_message keeps at most 511 bytes of it all the same.
    char text[512];
    std::snprintf(text, sizeof text, "could not start a thread: %s", e.what());
    qrv_set_message(text);
  } catch (...) {
    qrv_set_message("could not start a thread");
  }
  // The workers started before the failure stay in the pool and are counted.
  qrv_pool_mutex.unlock();
  return QRV_STATUS_SYSTEM;
}

void qrv_pool_leave(void) {
  qrv_holds_transform_lock = false;
  qrv_pool_mutex.unlock();
}

void qrv_pool_shutdown(void) {
  std::unique_lock<std::mutex> lock(qrv_pool_mutex);  // a system error propagates
  // Declared after `lock`, so the mark goes before the lock is released.
  const qrv_lock_holder_mark holder;
  qrv_pool* pool = qrv_global_pool.load();
  if (pool == nullptr) return;
  // A failure propagates with the lock released by `lock` and the pool still
  // registered: not stopped if its mutex failed, stopped with the workers
  // before the failing one joined if a join failed.
  pool->stop_and_join();
  // Unpublished before it is freed, so a lock-free qrv_pool_size that starts
  // from here on sees no pool.
  qrv_global_pool.store(nullptr);
  delete pool;
}

uint64_t qrv_pool_size(void) {
  const qrv_pool* pool = qrv_global_pool.load();
  return pool == nullptr ? 1 : static_cast<uint64_t>(pool->nthreads()) + 1;
}

uint64_t qrv_hardware_threads(void) {
  const unsigned reported = std::thread::hardware_concurrency();
  return reported == 0 ? 1 : reported;
}

void qrv_set_default_workers(int32_t n) { qrv_default_worker_count.exchange(n); }

int32_t qrv_default_workers(void) { return qrv_default_worker_count.load(); }

}  // extern "C"
