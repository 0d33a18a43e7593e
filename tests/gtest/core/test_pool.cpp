// The worker pool through ducc0's hooks, the transform lock, growth and its
// failures, shutdown, fork and the worker-count settings.
#include <gtest/gtest.h>
#include <signal.h>    // kill, SIGKILL
#include <sys/wait.h>  // waitpid, WIFEXITED, WEXITSTATUS
#include <unistd.h>    // fork, alarm

#include <algorithm>           // std::max
#include <atomic>              // std::atomic
#include <cerrno>              // EAGAIN
#include <chrono>              // std::chrono
#include <condition_variable>  // std::condition_variable
#include <cstdio>              // std::fprintf
#include <cstdlib>             // std::_Exit
#include <functional>          // std::function
#include <future>              // std::promise, std::shared_future
#include <mutex>               // std::mutex, std::lock_guard, std::unique_lock
#include <set>                 // std::set
#include <stdexcept>           // std::runtime_error
#include <string>              // std::string
#include <system_error>        // std::generic_category
#include <thread>              // std::thread, std::this_thread
#include <vector>              // std::vector

#include "ducc0/infra/threading.h"
#include "fault_injection.hpp"
#include "qrv_core.hpp"

namespace {

using namespace std::chrono_literals;
namespace dt = ducc0::detail_threading;

// Every test starts and ends with no pool, no refused thread and no armed
// allocation failure.
class Pool : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    qrv_test::allow_threads();
    qrv_test::disarm_allocation_failure();
    qrv_pool_shutdown();
  }
};

// What a ducc0 parallel region of `requested` threads saw.
struct Region {
  std::size_t used = 0;      // threads ducc0 was granted
  std::size_t shares = 0;    // shares that ran
  std::size_t distinct = 0;  // distinct threads that ran them
  bool together = true;      // every share saw all the others started
  std::size_t nested = 0;    // largest thread count granted to a nested request
};

// Runs a region in which every share waits (up to 20 s) until all shares have
// started, so that each one must have a thread of its own.
Region run_region(std::size_t requested) {
  Region result;
  result.used = ducc0::adjust_nthreads(requested);
  std::atomic<std::size_t> arrived{0};
  std::mutex mutex;
  std::set<std::thread::id> ids;
  ducc0::execParallel(requested, std::function<void(ducc0::Scheduler&)>([&](ducc0::Scheduler&) {
                        arrived.fetch_add(1);
                        const auto deadline = std::chrono::steady_clock::now() + 20s;
                        while (arrived.load() < result.used &&
                               std::chrono::steady_clock::now() < deadline) {
                          std::this_thread::yield();
                        }
                        const std::size_t nested = ducc0::adjust_nthreads(0);
                        std::lock_guard<std::mutex> lock(mutex);
                        ids.insert(std::this_thread::get_id());
                        ++result.shares;
                        result.together = result.together && arrived.load() >= result.used;
                        result.nested = std::max(result.nested, nested);
                      }));
  result.distinct = ids.size();
  return result;
}

void expect_full_region(std::size_t n) {
  const Region r = run_region(n);
  EXPECT_EQ(r.used, n);
  EXPECT_EQ(r.shares, n);
  EXPECT_EQ(r.distinct, n);
  EXPECT_TRUE(r.together);
  EXPECT_EQ(r.nested, 1u);
}

// True once another thread has taken and released the transform lock. If it
// cannot within 30 s the lock was leaked; the process ends rather than hangs.
bool lock_is_free() {
  std::promise<void> entered;
  std::future<void> done = entered.get_future();
  std::thread other([&entered] {
    if (qrv_pool_enter(1) == 0) qrv_pool_leave();
    entered.set_value();
  });
  if (done.wait_for(30s) != std::future_status::ready) {
    std::fprintf(stderr, "the transform lock was left held\n");
    std::_Exit(1);
  }
  other.join();
  return true;
}

// Releases the lock held by this thread, checking first that another thread
// is kept waiting until then.
void expect_held_then_leave() {
  std::atomic<bool> entered{false};
  std::thread other([&entered] {
    if (qrv_pool_enter(1) == 0) {
      entered.store(true);
      qrv_pool_leave();
    }
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(entered.load()) << "the transform lock was not held";
  qrv_pool_leave();
  other.join();
  EXPECT_TRUE(entered.load());
}

std::string refused_message() {
  return "could not start a thread: " + std::generic_category().message(EAGAIN);
}

TEST_F(Pool, OneThreadOrFewerHoldsTheLockWithoutAPool) {
  for (const int32_t n : {1, 0, -7}) {
    const int64_t starts = qrv_test::threads_started();
    ASSERT_EQ(qrv_pool_enter(n), 0) << n;
    EXPECT_EQ(qrv_pool_size(), 1u) << n;
    expect_held_then_leave();
    EXPECT_EQ(qrv_test::threads_started(), starts + 1) << "only the probing thread started";
  }
}

TEST_F(Pool, GrowsToTheLargestRequestAndNeverShrinks) {
  struct Step {
    int32_t request;
    uint64_t size;
    int64_t started;
  };
  for (const Step s : {Step{4, 4, 3}, Step{2, 4, 0}, Step{6, 6, 2}, Step{6, 6, 0}}) {
    const int64_t before = qrv_test::threads_started();
    ASSERT_EQ(qrv_pool_enter(s.request), 0) << s.request;
    EXPECT_EQ(qrv_test::threads_started() - before, s.started) << s.request;
    EXPECT_EQ(qrv_pool_size(), s.size) << s.request;
    expect_full_region(s.size);
    qrv_pool_leave();
    EXPECT_EQ(qrv_pool_size(), s.size) << s.request;
  }
}

TEST_F(Pool, AdjustNthreadsCapsAtWorkersPlusCaller) {
  ASSERT_EQ(qrv_pool_enter(4), 0);
  dt::thread_pool* pool = dt::get_active_pool();
  EXPECT_EQ(pool->nthreads(), 3u);
  struct Case {
    std::size_t requested, granted;
  };
  for (const Case c : {Case{0, 4}, Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{5, 4}, Case{1000, 4}}) {
    EXPECT_EQ(pool->adjust_nthreads(c.requested), c.granted) << c.requested;
  }
  // Inside a parallel region every request runs on one thread.
  dt::in_parallel_region = true;
  for (const std::size_t requested : {0u, 1u, 3u, 1000u}) {
    EXPECT_EQ(pool->adjust_nthreads(requested), 1u) << requested;
  }
  dt::in_parallel_region = false;
  // So on a worker, which keeps the flag set for its whole life.
  std::promise<std::vector<std::size_t>> on_worker;
  pool->submit([pool, &on_worker] {
    on_worker.set_value(
        {pool->adjust_nthreads(0), pool->adjust_nthreads(4), dt::in_parallel_region});
  });
  EXPECT_EQ(on_worker.get_future().get(), (std::vector<std::size_t>{1, 1, 1}));
  qrv_pool_leave();
}

TEST_F(Pool, FirstAskCreatesAPoolWithNoWorkers) {
  ASSERT_EQ(qrv_pool_enter(1), 0);
  dt::thread_pool* pool = dt::get_active_pool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(dt::get_active_pool(), pool);
  EXPECT_EQ(pool->nthreads(), 0u);
  EXPECT_EQ(qrv_pool_size(), 1u);
  for (const std::size_t requested : {0u, 1u, 5u}) EXPECT_EQ(pool->adjust_nthreads(requested), 1u);
  // A one-thread region runs on the caller.
  const Region r = run_region(4);
  EXPECT_EQ(r.used, 1u);
  EXPECT_EQ(r.distinct, 1u);
  qrv_pool_leave();
}

TEST_F(Pool, OneWorkerRunsTasksInOrderOneAtATime) {
  ASSERT_EQ(qrv_pool_enter(2), 0);
  dt::thread_pool* pool = dt::get_active_pool();
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<int> order;
  std::set<std::thread::id> ran_on;
  std::atomic<int> active{0};
  int most_active = 0;
  for (int i = 0; i < 3; ++i) {
    pool->submit([&, i] {
      const int now = active.fetch_add(1) + 1;
      std::this_thread::sleep_for(5ms);
      active.fetch_sub(1);
      std::lock_guard<std::mutex> lock(mutex);
      most_active = std::max(most_active, now);
      order.push_back(i);
      ran_on.insert(std::this_thread::get_id());
      finished.notify_all();
    });
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(finished.wait_for(lock, 30s, [&] { return order.size() == 3; }));
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(most_active, 1);
  ASSERT_EQ(ran_on.size(), 1u);
  EXPECT_NE(*ran_on.begin(), std::this_thread::get_id());
  qrv_pool_leave();
}

TEST_F(Pool, ShutdownRunsTasksStillQueued) {
  ASSERT_EQ(qrv_pool_enter(2), 0);
  dt::thread_pool* pool = dt::get_active_pool();
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  std::atomic<int> ran{0};
  // The only worker is held by the first task while the others queue behind.
  pool->submit([opened, &ran] {
    opened.wait();
    ran.fetch_add(1);
  });
  for (int i = 0; i < 3; ++i) pool->submit([&ran] { ran.fetch_add(1); });
  qrv_pool_leave();
  std::thread opener([&gate] {
    std::this_thread::sleep_for(50ms);
    gate.set_value();
  });
  qrv_pool_shutdown();
  EXPECT_EQ(ran.load(), 4);
  EXPECT_EQ(qrv_pool_size(), 1u);
  opener.join();
}

TEST_F(Pool, ShutdownTwiceThenRecreate) {
  qrv_pool_shutdown();  // no pool: only locks and unlocks
  ASSERT_EQ(qrv_pool_enter(3), 0);
  qrv_pool_leave();
  EXPECT_EQ(qrv_pool_size(), 3u);
  qrv_pool_shutdown();
  EXPECT_EQ(qrv_pool_size(), 1u);
  qrv_pool_shutdown();
  EXPECT_EQ(qrv_pool_size(), 1u);
  EXPECT_TRUE(lock_is_free());
  const int64_t before = qrv_test::threads_started();
  ASSERT_EQ(qrv_pool_enter(3), 0);
  EXPECT_EQ(qrv_test::threads_started() - before, 2);
  EXPECT_EQ(qrv_pool_size(), 3u);
  expect_full_region(3);
  qrv_pool_leave();
}

TEST_F(Pool, ResizeIsRefused) {
  ASSERT_EQ(qrv_pool_enter(3), 0);
  dt::thread_pool* pool = dt::get_active_pool();
  try {
    pool->resize(5);
    ADD_FAILURE() << "resize did not fail";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Resizing is not supported by this thread pool"),
              std::string::npos);
  }
  EXPECT_EQ(qrv_pool_size(), 3u);
  qrv_pool_leave();
}

TEST_F(Pool, FailureInAShareReachesTheCaller) {
  ASSERT_EQ(qrv_pool_enter(4), 0);
  try {
    ducc0::execParallel(4, std::function<void(ducc0::Scheduler&)>([](ducc0::Scheduler& s) {
                          if (s.thread_num() == 2) throw std::runtime_error("share 2 failed");
                        }));
    ADD_FAILURE() << "the failure was lost";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "share 2 failed");
  }
  expect_full_region(4);  // the pool still serves
  qrv_pool_leave();
}

struct inert_pool : dt::thread_pool {
  std::size_t nthreads() const override { return 0; }
  std::size_t adjust_nthreads(std::size_t) const override { return 1; }
  void submit(std::function<void()>) override {}
};

TEST_F(Pool, ActivePoolIsPerThread) {
  ASSERT_EQ(qrv_pool_enter(1), 0);
  dt::thread_pool* global = dt::get_active_pool();
  inert_pool other;
  std::vector<dt::thread_pool*> seen;
  std::thread([&] {
    seen.push_back(dt::set_active_pool(&other));
    seen.push_back(dt::get_active_pool());
    seen.push_back(dt::set_active_pool(nullptr));
    seen.push_back(dt::get_active_pool());
  }).join();
  EXPECT_EQ(seen, (std::vector<dt::thread_pool*>{nullptr, &other, &other, global}));
  EXPECT_EQ(dt::get_active_pool(), global);
  qrv_pool_leave();
}

TEST(PoolSettings, HardwareThreadsAgreeAndArePositive) {
  const unsigned reported = std::thread::hardware_concurrency();
  EXPECT_EQ(qrv_hardware_threads(), reported == 0 ? 1u : reported);
  EXPECT_EQ(qrv_hardware_threads(), dt::available_hardware_threads());
  EXPECT_GE(qrv_hardware_threads(), 1u);
}

TEST(PoolSettings, DefaultWorkersStoredUnchanged) {
  EXPECT_EQ(qrv_default_workers(), 1);
  for (const int32_t n : {-2, 0, 7, 1}) {
    qrv_set_default_workers(n);
    EXPECT_EQ(qrv_default_workers(), n);
  }
}

TEST_F(Pool, RefusedThreadKeepsStartedWorkersAndRetriesNextTime) {
  qrv_test::refuse_threads_after(2);
  qrv_set_message("stale");
  EXPECT_EQ(qrv_pool_enter(6), 5);
  EXPECT_EQ(std::string(qrv_message()), refused_message());
  EXPECT_EQ(qrv_pool_size(), 3u);
  qrv_test::allow_threads();  // the probe of lock_is_free needs a thread
  EXPECT_TRUE(lock_is_free());
  EXPECT_EQ(qrv_pool_size(), 3u);
  const int64_t before = qrv_test::threads_started();
  ASSERT_EQ(qrv_pool_enter(6), 0);
  EXPECT_EQ(qrv_test::threads_started() - before, 3);
  EXPECT_EQ(qrv_pool_size(), 6u);
  expect_full_region(6);
  qrv_pool_leave();
}

TEST_F(Pool, NoThreadAtAllLeavesAnEmptyPool) {
  qrv_test::refuse_threads_after(0);
  EXPECT_EQ(qrv_pool_enter(3), 5);
  EXPECT_EQ(std::string(qrv_message()), refused_message());
  qrv_test::allow_threads();
  EXPECT_EQ(qrv_pool_size(), 1u);
  EXPECT_TRUE(lock_is_free());
}

// Fails each allocation in turn, from the first on, until the call needs no
// more; every failure must give 5, leave the lock free, lose no started
// worker and be repaired by the next call.
void sweep_allocation_failures(int32_t request, uint64_t size_before) {
  bool failed_once = false;
  for (int64_t k = 1; k <= 200; ++k) {
    qrv_set_message("stale");
    qrv_test::fail_allocation(k);
    const int32_t status = qrv_pool_enter(request);
    const bool reached = !qrv_test::disarm_allocation_failure();
    if (status == 0) {
      EXPECT_FALSE(reached) << "allocation " << k << " failed unnoticed";
      qrv_pool_leave();
      break;
    }
    failed_once = true;
    EXPECT_EQ(status, 5) << "allocation " << k;
    EXPECT_EQ(std::string(qrv_message()), "could not start a thread") << "allocation " << k;
    const uint64_t size = qrv_pool_size();
    EXPECT_GE(size, size_before) << "allocation " << k;
    EXPECT_LE(size, static_cast<uint64_t>(request)) << "allocation " << k;
    EXPECT_TRUE(lock_is_free());
    qrv_pool_shutdown();
    if (size_before > 1) {
      ASSERT_EQ(qrv_pool_enter(static_cast<int32_t>(size_before)), 0);
      qrv_pool_leave();
    }
  }
  EXPECT_TRUE(failed_once);
  EXPECT_EQ(qrv_pool_size(), static_cast<uint64_t>(request));
  ASSERT_EQ(qrv_pool_enter(request), 0);
  expect_full_region(static_cast<std::size_t>(request));
  qrv_pool_leave();
}

TEST_F(Pool, OutOfMemoryWhileCreatingThePool) { sweep_allocation_failures(4, 1); }

TEST_F(Pool, OutOfMemoryWhileGrowingThePool) {
  ASSERT_EQ(qrv_pool_enter(2), 0);
  qrv_pool_leave();
  sweep_allocation_failures(7, 2);
}

// A parallel region whose task submissions run out of memory part-way: the
// shares already queued refer to the region's frame, so the failure must not
// leave the region before they have finished (AddressSanitizer reports the
// use after return otherwise). Every outcome is a complete region or a
// bad_alloc on the caller, and the pool serves the next region.
TEST_F(Pool, OutOfMemoryWhileSubmittingARegion) {
  ASSERT_EQ(qrv_pool_enter(4), 0);
  bool failed_once = false;
  for (int64_t k = 1; k <= 100; ++k) {
    std::atomic<int> shares{0};
    bool threw = false;
    qrv_test::fail_allocation(k);
    try {
      ducc0::execParallel(4, std::function<void(ducc0::Scheduler&)>(
                                 [&](ducc0::Scheduler&) { shares.fetch_add(1); }));
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    const bool reached = !qrv_test::disarm_allocation_failure();
    EXPECT_EQ(threw, reached) << "allocation " << k;
    if (!threw) {
      EXPECT_EQ(shares.load(), 4) << "allocation " << k;
      break;
    }
    failed_once = true;
    expect_full_region(4);
  }
  EXPECT_TRUE(failed_once);
  qrv_pool_leave();
}

// The exit code of the forked `child`; -1 when it ended by a signal, or when
// it had not ended after 120 s, in which case it is killed.
int child_exit_code(pid_t child) {
  int status = 0;
  pid_t waited = 0;
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while ((waited = waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  if (waited == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << "the child hung";
    return -1;
  }
  if (waited != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A child of fork has none of the parent's workers: it must build a pool of
// its own instead of queueing work for threads that do not exist there.
TEST_F(Pool, ForkedChildStartsItsOwnPool) {
  ASSERT_EQ(qrv_pool_enter(4), 0);
  expect_full_region(4);
  qrv_pool_leave();
  ASSERT_EQ(qrv_pool_size(), 4u);
  // Lets the workers park before the fork. The C library's allocator is safe
  // across fork, but AddressSanitizer's (gcc 12) is not: a worker still
  // allocating while its thread starts would leave the child's allocator
  // locked for good.
  std::this_thread::sleep_for(100ms);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No gtest here: the exit status says what failed.
    int code = 0;
    if (qrv_pool_size() != 1) {
      code = 10;
    } else if (qrv_pool_enter(4) != 0) {
      code = 11;
    } else {
      const Region r = run_region(4);
      if (qrv_pool_size() != 4) code = 12;
      if (r.distinct != 4 || !r.together || r.shares != 4) code = 13;
      qrv_pool_leave();
      if (code == 0 && !lock_is_free()) code = 14;
    }
    std::_Exit(code);
  }
  EXPECT_EQ(child_exit_code(child), 0);
  // The parent's pool is untouched.
  EXPECT_EQ(qrv_pool_size(), 4u);
  const int64_t before = qrv_test::threads_started();
  ASSERT_EQ(qrv_pool_enter(4), 0);
  EXPECT_EQ(qrv_test::threads_started(), before);
  expect_full_region(4);
  qrv_pool_leave();
}

// A thread that forks inside its own bracket already holds the transform lock,
// so the fork must not wait for it. The child holds the lock as the copy of
// that thread and has none of the parent's workers: a region inside its
// bracket runs on its own thread, and after its qrv_pool_leave it runs on a
// pool of its own. The parent is still inside its bracket, with its pool.
TEST_F(Pool, ForkInsideTheBracketDoesNotWait) {
  if (QRV_TEST_TSAN) {
    // ThreadSanitizer (gcc 12) still counts the parent's workers as running
    // threads in the child, and ends the child ("dup thread with used id")
    // when a thread started there reuses the stack of one of them.
    GTEST_SKIP() << "ThreadSanitizer aborts threads started in this forked child";
  }
  ASSERT_EQ(qrv_pool_enter(4), 0);
  expect_full_region(4);
  std::this_thread::sleep_for(100ms);  // the workers park; see above
  // A fork that waited for the lock would never return; the alarm then ends
  // the test process instead of letting it hang.
  alarm(60);
  const pid_t child = fork();
  alarm(0);
  if (child == -1) qrv_pool_leave();
  ASSERT_NE(child, -1);
  if (child == 0) {
    int code = 0;
    if (qrv_pool_size() != 1) {
      code = 10;
    } else {
      const Region inside = run_region(4);
      if (inside.used != 1 || inside.shares != 1) code = 11;
      qrv_pool_leave();
      if (code == 0 && !lock_is_free()) code = 12;
      if (code == 0 && qrv_pool_enter(2) != 0) code = 13;
      if (code == 0) {
        const Region r = run_region(2);
        if (r.distinct != 2 || !r.together || r.shares != 2) code = 14;
        if (qrv_pool_size() != 2) code = 15;
        qrv_pool_leave();
      }
    }
    std::_Exit(code);
  }
  EXPECT_EQ(child_exit_code(child), 0);
  EXPECT_EQ(qrv_pool_size(), 4u);
  expect_full_region(4);
  expect_held_then_leave();
  EXPECT_TRUE(lock_is_free());
}

// Leaving the bracket ends the exemption: a later fork from the same thread
// waits again while another thread runs a transform.
TEST_F(Pool, ForkAfterLeavingWaitsForAnotherHolder) {
  ASSERT_EQ(qrv_pool_enter(1), 0);
  qrv_pool_leave();
  std::promise<void> entered;
  std::atomic<bool> left{false};
  std::thread holder([&entered, &left] {
    if (qrv_pool_enter(1) != 0) std::_Exit(1);
    entered.set_value();
    std::this_thread::sleep_for(200ms);
    left.store(true);
    qrv_pool_leave();
  });
  entered.get_future().wait();
  alarm(60);
  const pid_t child = fork();
  if (child == 0) std::_Exit(0);
  alarm(0);
  const bool waited = left.load();
  holder.join();
  ASSERT_NE(child, -1);
  EXPECT_EQ(child_exit_code(child), 0);
  EXPECT_TRUE(waited) << "the fork did not wait for the transform lock";
}

}  // namespace
