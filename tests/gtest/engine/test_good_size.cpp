// Fast transform lengths: worked values, agreement with a brute-force search
// for small lengths, and exact, finite answers up to the largest 64-bit length.
#include <gtest/gtest.h>

#include <cstdint>  // uint64_t, UINT64_MAX
#include <random>   // std::mt19937_64

#include "qrv_engine.hpp"

namespace {

bool is_fast(uint64_t n, bool real) {
  if (n == 0) return false;
  const uint64_t primes[] = {2, 3, 5, 7, 11};
  for (uint64_t p : primes) {
    if (real && p > 5) break;
    while (n % p == 0) n /= p;
  }
  return n == 1;
}

TEST(GoodSize, WorkedValues) {
  struct row {
    uint64_t n, next_real, next_cplx, prev_real, prev_cplx;
  } rows[] = {
      {0, 0, 0, 0, 0},
      {1, 1, 1, 1, 1},
      {7, 8, 7, 6, 7},
      {13, 15, 14, 12, 12},
      {97, 100, 98, 96, 96},
      {143, 144, 144, 135, 140},
      {1000, 1000, 1000, 1000, 1000},
      {1001, 1024, 1008, 1000, 1000},
      {1025, 1080, 1029, 1024, 1024},
      {4097, 4320, 4116, 4096, 4096},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(qrv_good_size(r.n, 1), r.next_real);
    EXPECT_EQ(qrv_good_size(r.n, 0), r.next_cplx);
    EXPECT_EQ(qrv_prev_good_size(r.n, 1), r.prev_real);
    EXPECT_EQ(qrv_prev_good_size(r.n, 0), r.prev_cplx);
  }
  for (uint64_t n : {1024u, 4096u}) {
    EXPECT_EQ(qrv_good_size(n, 1), n);
    EXPECT_EQ(qrv_prev_good_size(n, 1), n);
  }
  for (uint64_t n : {7u, 11u, 77u, 1024u}) {
    EXPECT_EQ(qrv_good_size(n, 0), n);
    EXPECT_EQ(qrv_prev_good_size(n, 0), n);
  }
  for (uint64_t n = 1; n <= 12; ++n) {
    EXPECT_EQ(qrv_good_size(n, 0), n);
    EXPECT_EQ(qrv_prev_good_size(n, 0), n);
    if (n <= 6) {
      EXPECT_EQ(qrv_good_size(n, 1), n);
      EXPECT_EQ(qrv_prev_good_size(n, 1), n);
    }
  }
  // Any nonzero flag selects the real flavour.
  EXPECT_EQ(qrv_good_size(7, -3), 8u);
  EXPECT_EQ(qrv_prev_good_size(7, 2), 6u);
}

TEST(GoodSize, MatchesBruteForceForSmallLengths) {
  for (int real = 0; real <= 1; ++real) {
    uint64_t last_fast = 0;
    for (uint64_t n = 1; n <= 3000; ++n) {
      if (is_fast(n, real)) last_fast = n;
      ASSERT_EQ(qrv_prev_good_size(n, real), last_fast) << n << " real " << real;
      uint64_t next = n;
      while (!is_fast(next, real)) ++next;
      ASSERT_EQ(qrv_good_size(n, real), next) << n << " real " << real;
    }
  }
}

// For lengths where brute force is out of reach the two functions check each
// other: prev is exact by its own search, next through ducc0 or the wide search.
void expect_consistent(uint64_t n, int real) {
  SCOPED_TRACE(testing::Message() << n << " real " << real);
  const uint64_t p = qrv_prev_good_size(n, real);
  ASSERT_LE(p, n);
  ASSERT_TRUE(is_fast(p, real));
  if (p < UINT64_MAX) {
    const uint64_t after = qrv_good_size(p + 1, real);  // 0: none fits in 64 bits
    EXPECT_TRUE(after == 0 || after > n) << after;
  }
  const uint64_t g = qrv_good_size(n, real);
  if (g == 0) {
    // No fast length >= n fits in 64 bits: the largest one lies below n.
    EXPECT_LT(qrv_prev_good_size(UINT64_MAX, real), n);
    return;
  }
  ASSERT_GE(g, n);
  ASSERT_TRUE(is_fast(g, real));
  EXPECT_LT(qrv_prev_good_size(g - 1, real), n);
}

TEST(GoodSize, ExactAndFiniteForEvery64BitLength) {
  const uint64_t two52 = uint64_t(1) << 52, two60 = uint64_t(1) << 60;
  for (int real = 0; real <= 1; ++real) {
    EXPECT_EQ(qrv_prev_good_size(two52, real), two52);
    EXPECT_EQ(qrv_prev_good_size(two52 + 1, real), two52);
    EXPECT_EQ(qrv_good_size(two52, real), two52);
    EXPECT_EQ(qrv_prev_good_size(two60, real), two60);
    EXPECT_EQ(qrv_good_size(uint64_t(1) << 63, real), uint64_t(1) << 63);
    EXPECT_EQ(qrv_prev_good_size(UINT64_MAX, real), qrv_prev_good_size(UINT64_MAX - 1, real));
    for (uint64_t n : {two52 - 1, two52 + 1, two60 - 1, two60 + 1, (uint64_t(1) << 62) + 3,
                       (uint64_t(1) << 63) + 1, UINT64_MAX / 3, UINT64_MAX - 1, UINT64_MAX})
      expect_consistent(n, real);
    std::mt19937_64 rng(7 + real);
    for (int i = 0; i < 200; ++i) expect_consistent(rng() >> (rng() % 40), real);
  }
  // The largest fast lengths are below 2^64 - 1, so the top lengths have no
  // fast length >= n in 64 bits.
  EXPECT_EQ(qrv_good_size(UINT64_MAX, 1), 0u);
  EXPECT_EQ(qrv_good_size(UINT64_MAX, 0), 0u);
}

}  // namespace
