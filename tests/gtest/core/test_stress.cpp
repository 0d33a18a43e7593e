// The thread stress test: totals, degenerate counts, failures and messages.
#include <gtest/gtest.h>

#include <cerrno>        // EAGAIN
#include <string>        // std::string
#include <system_error>  // std::generic_category

#include "fault_injection.hpp"
#include "qrv_core.hpp"

namespace {

struct StressCase {
  int32_t nthreads, lifetimes, generations;
  double total;
  int32_t status;
};

TEST(ThreadStress, TotalsAndStatuses) {
  const StressCase cases[] = {
      {4, 3, 5, 150.0, 0},                         // 3 x 5 x (1 + 2 + 3 + 4)
      {1, 2, 7, 14.0, 0},                          // the caller alone
      {0, 3, 4, 12.0, 0},                          // below 1 counts as 1
      {-5, 2, 2, 4.0, 0},  {8, 2, 50, 3600.0, 0},  // 2 x 50 x 36
      {4, 0, 5, 0.0, 0},                           // no group at all
      {4, 3, 0, 0.0, 0},                        // groups built and torn down without a generation
      {4, -1, 5, 0.0, 7},                       // nothing runs, the product differs from 0
      {4, 2, -3, 0.0, 7},  {4, -1, 0, 0.0, 0},  // the product is 0 as well
  };
  for (const StressCase& c : cases) {
    double total = -1.0;
    EXPECT_EQ(qrv_thread_stress(c.nthreads, c.lifetimes, c.generations, &total), c.status)
        << c.nthreads << " " << c.lifetimes << " " << c.generations;
    EXPECT_EQ(total, c.total) << c.nthreads << " " << c.lifetimes << " " << c.generations;
  }
}

TEST(ThreadStress, SuccessLeavesTheMessageAndFailedSumExplains) {
  qrv_set_message("left by an earlier failure");
  double total = -1.0;
  ASSERT_EQ(qrv_thread_stress(3, 2, 2, &total), 0);
  EXPECT_STREQ(qrv_message(), "left by an earlier failure");
  ASSERT_EQ(qrv_thread_stress(3, -2, 2, &total), 7);
  EXPECT_STREQ(qrv_message(), "thread stress total differed from the expected total");
}

TEST(ThreadStress, RefusedThreadEndsWithTheSystemError) {
  // The second worker of each group is refused; the first is joined again.
  qrv_test::refuse_threads_after(1);
  double total = -1.0;
  const int32_t status = qrv_thread_stress(4, 2, 3, &total);
  qrv_test::allow_threads();
  EXPECT_EQ(status, 5);
  EXPECT_EQ(std::string(qrv_message()), std::generic_category().message(EAGAIN));
  EXPECT_EQ(total, -1.0);
  // The process goes on: a following test runs in full.
  ASSERT_EQ(qrv_thread_stress(4, 2, 3, &total), 0);
  EXPECT_EQ(total, 60.0);
}

TEST(ThreadStress, OutOfMemoryEndsWithStatus4) {
  double total = -1.0;
  qrv_test::fail_allocation(1);  // the job itself, or the thread vector
  const int32_t status = qrv_thread_stress(4, 1, 1, &total);
  qrv_test::disarm_allocation_failure();
  EXPECT_EQ(status, 4);
  EXPECT_STREQ(qrv_message(), "out of memory");
  EXPECT_EQ(total, -1.0);
}

}  // namespace
