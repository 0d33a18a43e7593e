// The array helpers of the R routines: the zero-padded copy, column-major
// strides, extents read from doubles and the normalisation factors.
#include <gtest/gtest.h>

#include <climits>  // INT_MIN
#include <cmath>    // std::isnan, std::sqrt, sqrtl, INFINITY
#include <cstddef>  // std::size_t
#include <cstdint>  // uint64_t, int64_t, int32_t
#include <cstring>  // std::memcpy, std::memcmp, std::memset
#include <limits>   // std::numeric_limits
#include <vector>   // std::vector

#include "arrays.hpp"
#include "engine_test_support.hpp"  // count, unravel, column_major

namespace {

using qrv_test::shape_v;

// ---- qrv_copy_padded ----

struct PadCase {
  const char* name;
  shape_v src;
  shape_v dst;
  uint64_t elsize;
};

// Every destination element inside the common block holds the source element
// of the same index tuple; every other one keeps what it held.
TEST(CopyPadded, MatchesTheElementwiseCopy) {
  const PadCase cases[] = {
      {"pad 2-D", {3, 2}, {5, 4}, 8},
      {"cut 2-D", {5, 4}, {3, 2}, 8},
      {"cut rows, pad columns", {5, 2}, {3, 4}, 8},
      {"pad 1-D", {8}, {12}, 16},
      {"cut 1-D", {8}, {5}, 16},
      {"same extents", {4, 3}, {4, 3}, 8},
      {"mixed 3-D complex", {4, 3, 2}, {2, 5, 3}, 16},
      {"singleton axes", {1, 3, 1, 2}, {2, 3, 1, 4}, 8},
      {"zero source axis", {3, 0}, {3, 4}, 8},
      {"zero 1-D source", {0}, {4}, 16},
      {"zero destination axis", {3, 4, 2}, {3, 4, 0}, 8},
  };
  const unsigned char untouched = 0xAB;
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t ns = qrv_test::count(c.src), nd = qrv_test::count(c.dst);
    const std::size_t es = static_cast<std::size_t>(c.elsize);
    // Exactly sized buffers (one byte at least), so that a read or write
    // outside the arrays is a sanitizer error.
    std::vector<unsigned char> src(ns * es + (ns == 0)), dst(nd * es + (nd == 0), untouched);
    for (std::size_t i = 0; i < ns * es; ++i) src[i] = static_cast<unsigned char>(i % 251 + 1);
    std::vector<unsigned char> expected = dst;
    const qrv_test::stride_v sstride = qrv_test::column_major(c.src);
    for (std::size_t pos = 0; pos < nd; ++pos) {
      const std::vector<std::size_t> idx = qrv_test::unravel(pos, c.dst);
      bool inside = true;
      for (std::size_t k = 0; k < idx.size(); ++k) inside = inside && idx[k] < c.src[k];
      if (inside) std::memcpy(&expected[pos * es], &src[qrv_test::offset(idx, sstride) * es], es);
    }
    qrv_copy_padded(src.data(), c.src.data(), dst.data(), c.dst.data(),
                    static_cast<int32_t>(c.src.size()), c.elsize);
    EXPECT_EQ(dst, expected);
  }
}

// The Part's worked case, element by element: source (3, 2) lands in runs at
// destination elements 0 and 5 of a (5, 4) array.
TEST(CopyPadded, RunsLandAtTheirColumnStarts) {
  const double src[6] = {1, 2, 3, 4, 5, 6};
  double dst[20] = {};
  const uint64_t s[2] = {3, 2}, d[2] = {5, 4};
  qrv_copy_padded(src, s, dst, d, 2, sizeof(double));
  const double expected[20] = {1, 2, 3, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(dst, expected, sizeof dst), 0);
}

// ---- qrv_column_major_strides ----

TEST(ColumnMajorStrides, RunningProductOfTheExtents) {
  const struct {
    shape_v shape;
    std::vector<int64_t> strides;
  } cases[] = {
      {{7}, {1}},
      {{4, 3}, {1, 4}},
      {{4, 3, 2}, {1, 4, 12}},
      {{1, 5, 1, 2}, {1, 1, 5, 5}},
      {{3, 0, 5}, {1, 3, 0}},
  };
  for (const auto& c : cases) {
    std::vector<int64_t> got(c.shape.size(), -1);
    qrv_column_major_strides(c.shape.data(), static_cast<int32_t>(c.shape.size()), got.data());
    EXPECT_EQ(got, c.strides);
  }
}

// ---- qrv_is_extent ----

TEST(IsExtent, WholeNumbersFrom0Below2To64) {
  const double below_2_64 = 18446744073709549568.0;  // the largest double below 2^64
  const struct {
    double v;
    bool ok;
  } cases[] = {
      {0.0, true},
      {-0.0, true},
      {1.0, true},
      {4503599627370496.0, true},
      {below_2_64, true},
      {18446744073709551616.0, false},
      {0.5, false},
      {16.5, false},
      {-1.0, false},
      {std::numeric_limits<double>::infinity(), false},
      {-std::numeric_limits<double>::infinity(), false},
      {std::numeric_limits<double>::quiet_NaN(), false},
      {std::numeric_limits<double>::denorm_min(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(qrv_is_extent(c.v), c.ok) << c.v;
}

// ---- qrv_norm_factor ----

// P formed term by term in extended precision, independently of the library.
long double extended_product(const std::vector<uint64_t>& lengths, uint64_t multiplier,
                             int32_t addend) {
  long double p = 1.0L;
  for (uint64_t n : lengths)
    p = p * ((static_cast<long double>(n) + static_cast<long double>(addend)) *
             static_cast<long double>(multiplier));
  return p;
}

double norm(int32_t mode, const std::vector<uint64_t>& lengths, uint64_t multiplier = 1,
            int32_t addend = 0) {
  return qrv_norm_factor(mode, lengths.data(), static_cast<int32_t>(lengths.size()), multiplier,
                         addend);
}

TEST(NormFactor, NoneOrNoLengthsIsOne) {
  const std::vector<uint64_t> lengths = {4, 8, 0};
  EXPECT_EQ(norm(qrv_norm_none, lengths), 1.0);
  EXPECT_EQ(norm(qrv_norm_none, lengths, 2, -1), 1.0);
  for (int32_t mode : {qrv_norm_none, qrv_norm_ortho, qrv_norm_n, 3, -1, INT_MIN})
    EXPECT_EQ(qrv_norm_factor(mode, lengths.data(), 0, 1, 0), 1.0) << mode;
}

TEST(NormFactor, ExactCasesOfTheFftAndR2rRules) {
  // FFT: P is the product of the lengths.
  EXPECT_EQ(norm(qrv_norm_n, {4, 8}), 0.03125);
  EXPECT_EQ(norm(qrv_norm_n, {8}), 0.125);
  EXPECT_EQ(norm(qrv_norm_ortho, {4, 16}), 0.125);
  // DCT/DST: 2n in general, 2(n-1) for DCT-I, 2(n+1) for DST-I.
  EXPECT_EQ(norm(qrv_norm_n, {8}, 2, 0), 1.0 / 16);
  EXPECT_EQ(norm(qrv_norm_n, {5}, 2, -1), 0.125);
  EXPECT_EQ(norm(qrv_norm_n, {1}, 2, 1), 0.25);
  EXPECT_EQ(norm(qrv_norm_n, {6, 2}, 2, 0), static_cast<double>(1.0L / 48.0L));
  EXPECT_EQ(norm(qrv_norm_n, {5}, 2, 1), static_cast<double>(1.0L / 12.0L));
  EXPECT_EQ(norm(qrv_norm_ortho, {5}, 2, -1), static_cast<double>(1.0L / sqrtl(8.0L)));
  EXPECT_EQ(norm(qrv_norm_ortho, {5}, 2, 1), static_cast<double>(1.0L / sqrtl(12.0L)));
}

TEST(NormFactor, EveryOtherModeScalesAsOrtho) {
  const double ortho = norm(qrv_norm_ortho, {4, 8});
  EXPECT_EQ(ortho, static_cast<double>(1.0L / sqrtl(32.0L)));
  for (int32_t mode : {3, -1, INT_MIN}) EXPECT_EQ(norm(mode, {4, 8}), ortho) << mode;
}

// Products beyond 2^53 are exact in the 64-bit significand; rounding once at
// the end gives a different double from forming them in double here.
TEST(NormFactor, OneRoundingOfTheExtendedProduct) {
  const struct {
    std::vector<uint64_t> lengths;
    uint64_t multiplier;
    int32_t addend;
  } cases[] = {
      {{1000000007, 998244357, 7919}, 1, 0},
      {{1000000007, 998244357, 7919}, 2, 1},
      {{3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}, 2, -1},
      {{uint64_t{1} << 40, 3}, 1, 0},
  };
  for (const auto& c : cases) {
    const long double p = extended_product(c.lengths, c.multiplier, c.addend);
    EXPECT_EQ(norm(qrv_norm_n, c.lengths, c.multiplier, c.addend), static_cast<double>(1.0L / p));
    EXPECT_EQ(norm(qrv_norm_ortho, c.lengths, c.multiplier, c.addend),
              static_cast<double>(1.0L / sqrtl(p)));
  }
  // The first case is one where double arithmetic rounds differently.
  const double in_double = 1.0 / (1000000007.0 * 998244357.0 * 7919.0);
  EXPECT_NE(norm(qrv_norm_n, {1000000007, 998244357, 7919}), in_double);
}

TEST(NormFactor, DegenerateProducts) {
  // DCT-I of length 1: P = 0.
  EXPECT_EQ(norm(qrv_norm_n, {1}, 2, -1), INFINITY);
  EXPECT_EQ(norm(qrv_norm_ortho, {1}, 2, -1), INFINITY);
  // Length 0 under the DCT-I rule: P = -2.
  EXPECT_EQ(norm(qrv_norm_n, {0}, 2, -1), -0.5);
  EXPECT_TRUE(std::isnan(norm(qrv_norm_ortho, {0}, 2, -1)));
}

}  // namespace
