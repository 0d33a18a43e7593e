// Transforms called from several threads: serialised by the transform lock,
// each thread reading its own message, and the lock free again after every
// failure, also after a failure inside ducc0's own work.
#include <gtest/gtest.h>

#include <algorithm>   // std::fill, std::min
#include <atomic>      // std::atomic
#include <chrono>      // std::chrono
#include <cmath>       // std::isnan
#include <cstdlib>     // std::abort
#include <functional>  // std::function
#include <future>      // std::async, std::future
#include <limits>      // std::numeric_limits
#include <new>         // std::bad_alloc
#include <stdexcept>   // std::runtime_error
#include <string>      // std::string
#include <thread>      // std::thread
#include <vector>      // std::vector

#include "ducc0/infra/threading.h"  // thread_pool, ScopedUseThreadPool
#include "engine_test_support.hpp"
#include "qrv_core.hpp"
#include "qrv_engine.hpp"

namespace {

using namespace qrv_test;
using namespace std::chrono_literals;

// Fails the test, and ends the process rather than hang, when the transform
// lock cannot be taken from another thread within a generous deadline.
void expect_lock_free() {
  auto f = std::async(std::launch::async, [] {
    const int32_t s = qrv_pool_enter(1);
    if (s == 0) qrv_pool_leave();
    return s;
  });
  if (f.wait_for(30s) != std::future_status::ready) {
    ADD_FAILURE() << "the transform lock is still held";
    std::abort();
  }
  EXPECT_EQ(f.get(), 0);
}

TEST(Concurrency, ThreadsSeeTheirOwnMessagesAndCorrectResults) {
  const shape_v shape{6, 5};
  const layout_holder l(shape), bad({6, 0});
  const axes_v axes{1, 0};
  const auto x = random_values<cplx>(30, 91);
  const auto ref = naive_dft(x, shape, axes, true);
  const int32_t too_far[] = {5};
  // Each thread fails in its own way, so a message read from another thread's
  // buffer would show.
  struct failure {
    std::function<int32_t(cplx*)> call;
    int32_t status;
    const char* message;
  };
  const std::vector<failure> failures = {
      {[&](cplx* y) { return qrv_c2c(l.get(), nullptr, l.get(), y, 2, axes.data(), 1, 1, 2); }, 1,
       "NULL data pointer"},
      {[&](cplx* y) { return qrv_c2c(l.get(), x.data(), bad.get(), y, 2, axes.data(), 1, 1, 2); },
       2, "zero extent in layout"},
      {[&](cplx* y) { return qrv_c2c(l.get(), x.data(), l.get(), y, 1, too_far, 1, 1, 2); }, 1,
       "axis out of range"},
      {[&](cplx* y) { return qrv_dct(l.get(), y, l.get(), y, 2, axes.data(), 9, 1, 0, 2); }, 1,
       "transform type must be 1, 2, 3 or 4"},
  };
  constexpr int kThreads = 8, kRounds = 40;
  std::atomic<int> errors{0};
  std::vector<std::thread> team;
  for (int t = 0; t < kThreads; ++t) {
    team.emplace_back([&, t] {
      const failure& f = failures[static_cast<std::size_t>(t) % failures.size()];
      std::vector<cplx> y(30);
      for (int r = 0; r < kRounds; ++r) {
        if (f.call(y.data()) != f.status || std::string(qrv_message()) != f.message) ++errors;
        std::this_thread::yield();
        if (std::string(qrv_message()) != f.message) ++errors;
        if (qrv_c2c(l.get(), x.data(), l.get(), y.data(), 2, axes.data(), 1, 1.0, 1 + t % 3) != 0 ||
            qrv_message()[0] != '\0' || max_diff(y, ref) > tolerance(30))
          ++errors;
      }
    });
  }
  for (auto& th : team) th.join();
  EXPECT_EQ(errors.load(), 0);
  expect_lock_free();
}

TEST(Concurrency, TransformsWaitForTheLockButValidateWithoutIt) {
  const layout_holder l({16});
  const int32_t ax = 0;
  std::vector<cplx> x(16, cplx(1, 0)), y(16);
  std::atomic<bool> done{false};
  ASSERT_EQ(qrv_pool_enter(1), 0);  // this thread now holds the transform lock
  std::thread waiter([&] {
    EXPECT_EQ(qrv_c2c(l.get(), x.data(), l.get(), y.data(), 1, &ax, 1, 1.0, 2), 0);
    done = true;
  });
  // A call rejected by its checks never reaches the lock, so it returns.
  auto rejected = std::async(std::launch::async, [&] {
    return qrv_r2c(l.get(), x.data(), l.get(), y.data(), 1, &ax, 1, 1.0, 2);
  });
  if (rejected.wait_for(30s) != std::future_status::ready) {
    ADD_FAILURE() << "argument checks waited for the lock";
    std::abort();
  }
  EXPECT_EQ(rejected.get(), 2);
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(done.load()) << "a transform ran while another thread held the lock";
  qrv_pool_leave();
  waiter.join();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(y[0], cplx(16, 0));
}

// A pool that ducc0 finds through the calling thread's active pool: it
// grants up to two threads and fails as soon as ducc0 hands it a job for the
// second one, so work that ducc0 keeps on the calling thread still runs.
class failing_pool : public ducc0::detail_threading::thread_pool {
 public:
  explicit failing_pool(bool out_of_memory) : oom_(out_of_memory) {}
  size_t nthreads() const override { return 2; }
  size_t adjust_nthreads(size_t n) const override { return std::min<size_t>(n, 2); }
  void submit(std::function<void()>) override {
    if (oom_) throw std::bad_alloc();
    throw std::runtime_error("provoked failure in ducc0's parallel loop");
  }

 private:
  bool oom_;
};

TEST(Concurrency, FailureInsideDucc0LeavesTheLockFree) {
  // Above 32768 elements ducc0 shares out the transforms of these arrays.
  const shape_v big{64, 64, 16};
  const shape_v small{4, 6};
  const layout_holder lb(big), ls(small);
  const axes_v axes{0, 1};
  std::vector<cplx> xc(count(big)), yc(count(big));
  std::vector<double> xr(count(big)), yr(count(big));
  const shape_v big_half{64, 33, 16};
  const layout_holder lbh(big_half);
  std::vector<cplx> half(count(big_half));
  // Two long lines, transformed along their length: ducc0's real transform
  // gives each line to one thread and so stays on the calling thread, while
  // the fill, with 32768 elements or more to write above n/2, shares out its
  // loop. The full spectrum thus fails inside the fill, after ducc0 has
  // written the half spectrum.
  const shape_v lines{2, 40000};
  const int32_t along = 1;
  const layout_holder ll(lines);
  const std::vector<double> xl = random_values<double>(count(lines), 97);
  std::vector<cplx> spectrum(count(lines));
  for (bool oom : {false, true}) {
    SCOPED_TRACE(oom ? "out of memory" : "runtime error");
    const int32_t status = oom ? 4 : 6;
    const char* message = oom ? "out of memory" : "provoked failure in ducc0's parallel loop";
    failing_pool pool(oom);
    struct attempt {
      const char* name;
      std::function<int32_t()> call;
    } attempts[] = {
        {"c2c",
         [&] {
           return qrv_c2c(lb.get(), xc.data(), lb.get(), yc.data(), 2, axes.data(), 1, 1, 2);
         }},
        {"r2c",
         [&] {
           return qrv_r2c(lb.get(), xr.data(), lbh.get(), half.data(), 2, axes.data(), 1, 1, 2);
         }},
        {"c2r",
         [&] {
           return qrv_c2r(lbh.get(), half.data(), lb.get(), yr.data(), 2, axes.data(), 0, 1, 2);
         }},
        {"c2c_real fill",
         [&] {
           return qrv_c2c_real(ll.get(), xl.data(), ll.get(), spectrum.data(), 1, &along, 1, 1, 2);
         }},
        {"dct",
         [&] {
           return qrv_dct(lb.get(), xr.data(), lb.get(), yr.data(), 2, axes.data(), 2, 1, 0, 2);
         }},
        {"dst",
         [&] {
           return qrv_dst(lb.get(), xr.data(), lb.get(), yr.data(), 2, axes.data(), 1, 1, 1, 2);
         }},
    };
    for (const auto& a : attempts) {
      SCOPED_TRACE(a.name);
      int32_t s;
      {
        ducc0::detail_threading::ScopedUseThreadPool use(pool);
        s = a.call();
      }
      EXPECT_EQ(s, status);
      EXPECT_STREQ(qrv_message(), message);
      expect_lock_free();
      // The same thread goes on with working transforms.
      EXPECT_EQ(qrv_c2c(ls.get(), xc.data(), ls.get(), yc.data(), 2, axes.data(), 1, 1, 2), 0);
      EXPECT_STREQ(qrv_message(), "");
    }
    // The half spectrum stands: the failure came after ducc0's real transform.
    const double unset = std::numeric_limits<double>::quiet_NaN();
    std::fill(spectrum.begin(), spectrum.end(), cplx(unset, unset));
    {
      ducc0::detail_threading::ScopedUseThreadPool use(pool);
      ASSERT_EQ(attempts[3].call(), status);
    }
    EXPECT_FALSE(std::isnan(spectrum[2].real()));              // (0, 1)
    EXPECT_FALSE(std::isnan(spectrum[2 * 20000 + 1].real()));  // (1, n/2)
  }
}

TEST(Concurrency, ParallelTransformsFromSeveralThreads) {
  // Every thread asks for several workers; the lock hands the pool to one
  // transform at a time and the results match a one-worker run.
  const shape_v shape{48, 40, 20};
  const layout_holder l(shape);
  const axes_v axes{2, 1, 0};
  const auto x = random_values<cplx>(count(shape), 92);
  std::vector<cplx> ref(count(shape));
  ASSERT_EQ(qrv_c2c(l.get(), x.data(), l.get(), ref.data(), 3, axes.data(), 1, 1.0, 1), 0);
  std::atomic<int> mismatches{0};
  std::vector<std::thread> team;
  for (int t = 0; t < 4; ++t)
    team.emplace_back([&, t] {
      std::vector<cplx> y(count(shape));
      for (int r = 0; r < 3; ++r)
        if (qrv_c2c(l.get(), x.data(), l.get(), y.data(), 3, axes.data(), 1, 1.0, 2 + t) != 0 ||
            y != ref)
          ++mismatches;
    });
  for (auto& th : team) th.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
