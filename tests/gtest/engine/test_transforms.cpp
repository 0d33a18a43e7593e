// Numerics of the six transforms against naive sums: ranks 1 to 3, axis lists
// in several orders, odd and even extents, strided, zero-stride and in-place
// layouts, scale factors, orthonormalisation, and several workers.
#include <gtest/gtest.h>

#include <algorithm>   // std::copy, std::fill
#include <cmath>       // std::isnan, std::sqrt, std::signbit
#include <cstdint>     // int32_t
#include <cstring>     // std::memcmp
#include <functional>  // std::function
#include <limits>      // std::numeric_limits
#include <numeric>     // std::iota
#include <vector>      // std::vector

#include "engine_test_support.hpp"
#include "hermitian.hpp"  // qrv_hermitian_fill
#include "layout.hpp"     // qrv_shape, qrv_strides, qrv_axes
#include "qrv_core.hpp"
#include "qrv_engine.hpp"

namespace {

using namespace qrv_test;

// One transform case: logical shape, axes, and the strides of both sides
// (empty: null strides, column-major).
struct fft_case {
  shape_v shape;
  axes_v axes;
  stride_v in_strides;
  stride_v out_strides;
  int32_t forward;
  double fct;
  int32_t nthreads;
};

std::ostream& operator<<(std::ostream& os, const fft_case& c) {
  os << "shape(";
  for (auto e : c.shape) os << e << ' ';
  os << ") axes(";
  for (auto a : c.axes) os << a << ' ';
  os << ") in(";
  for (auto s : c.in_strides) os << s << ' ';
  os << ") out(";
  for (auto s : c.out_strides) os << s << ' ';
  return os << ") fwd " << c.forward << " fct " << c.fct << " w " << c.nthreads;
}

const std::vector<fft_case> c2c_cases = {
    {{1}, {0}, {}, {}, 1, 1.0, 1},
    {{8}, {0}, {}, {}, 1, 1.0, 1},
    {{7}, {0}, {}, {}, 0, 0.5, 1},
    {{5}, {0}, {3}, {2}, 1, 1.0, 0},  // strided both sides, w = 0
    {{6, 5}, {0, 1}, {}, {}, 1, 1.0, 1},
    {{6, 5}, {1, 0}, {}, {}, 0, 2.0, -3},
    {{6, 5}, {1}, {}, {}, 1, 1.0, 2},
    {{4, 3}, {0}, {0, 1}, {}, 1, 1.0, 1},  // zero stride: repeats along axis 0
    {{3, 4, 5}, {2, 0}, {}, {}, 1, 1.0, 3},
    {{3, 4, 5}, {0, 1, 2}, {20, 5, 1}, {1, 3, 12}, 0, 0.25, 2},  // transposed input
    {{2, 3, 2}, {1, 2, 0}, {2, 5, 17}, {}, 1, 1.0, 1},           // padded input
};

class C2C : public testing::TestWithParam<fft_case> {};

TEST_P(C2C, MatchesNaiveDft) {
  const fft_case& c = GetParam();
  const layout_holder in(c.shape, c.in_strides), out(c.shape, c.out_strides);
  const std::size_t n = count(c.shape);
  auto x = random_values<cplx>(n, 11);
  if (!c.in_strides.empty() && c.in_strides[0] == 0)  // a zero stride reads one element
    for (std::size_t p = 0; p < n; ++p) x[p] = x[p - p % c.shape[0]];
  const auto xbuf = scatter(x, c.shape, in.effective_strides(), cplx(7, 7));
  std::vector<cplx> ybuf(span(c.shape, out.effective_strides()), cplx(-5, -5));
  ASSERT_EQ(qrv_c2c(in.get(), xbuf.data(), out.get(), ybuf.data(),
                    static_cast<int32_t>(c.axes.size()), c.axes.data(), c.forward, c.fct,
                    c.nthreads),
            0)
      << qrv_message();
  EXPECT_STREQ(qrv_message(), "");
  auto ref = naive_dft(x, c.shape, c.axes, c.forward != 0);
  for (auto& v : ref) v *= c.fct;
  EXPECT_LE(max_diff(gather(ybuf.data(), c.shape, out.effective_strides()), ref),
            tolerance(n, std::abs(c.fct)));
  // Gaps between output elements are not written.
  const auto os = out.effective_strides();
  std::vector<bool> used(ybuf.size(), false);
  for (std::size_t p = 0; p < n; ++p) used[offset(unravel(p, c.shape), os)] = true;
  for (std::size_t i = 0; i < ybuf.size(); ++i)
    if (!used[i]) {
      EXPECT_EQ(ybuf[i], cplx(-5, -5));
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, C2C, testing::ValuesIn(c2c_cases));

TEST(C2CInPlace, SameViewIsTransformedInPlace) {
  // Null strides on one side and the explicit column-major strides on the
  // other are the same view.
  const shape_v shape{6, 5};
  const axes_v axes{1, 0};
  const layout_holder a(shape), b(shape, column_major(shape));
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    auto x = random_values<cplx>(30, 3 + variant);
    auto buf = x;
    const qrv_layout* lin = variant == 1 ? b.get() : a.get();
    const qrv_layout* lout = variant == 2 ? b.get() : a.get();
    ASSERT_EQ(qrv_c2c(lin, buf.data(), lout, buf.data(), 2, axes.data(), 1, 1.0, 2), 0)
        << qrv_message();
    EXPECT_LE(max_diff(buf, naive_dft(x, shape, axes, true)), tolerance(30));
  }
  // Strided in place: every second element of a buffer.
  const layout_holder s({7}, {2});
  auto x = random_values<cplx>(7, 5);
  auto buf = scatter(x, {7}, {2}, cplx(9, 9));
  const int32_t ax0 = 0;
  ASSERT_EQ(qrv_c2c(s.get(), buf.data(), s.get(), buf.data(), 1, &ax0, 0, 1.0, 1), 0);
  EXPECT_LE(max_diff(gather(buf.data(), {7}, {2}), naive_dft(x, {7}, {0}, false)), tolerance(7));
  EXPECT_EQ(buf[1], cplx(9, 9));
}

const std::vector<fft_case> r2c_cases = {
    {{1}, {0}, {}, {}, 1, 1.0, 1},
    {{2}, {0}, {}, {}, 1, 1.0, 1},
    {{4}, {0}, {}, {}, 1, 1.0, 1},
    {{5}, {0}, {}, {}, 0, 3.0, 1},
    {{4, 6}, {1, 0}, {}, {}, 1, 1.0, 1},  // halved axis 0: complex 3 x 6
    {{4, 6}, {0, 1}, {}, {}, 1, 1.0, 2},  // halved axis 1: complex 4 x 4
    {{5, 3}, {0}, {2, 11}, {3, 1}, 1, 0.5, 1},
    {{3, 4, 5}, {2, 0, 1}, {}, {}, 0, 1.0, 3},
    {{3, 4, 5}, {1}, {0, 3, 12}, {}, 1, 1.0, 1},  // zero stride on an unlisted axis
    {{3, 4, 5}, {0, 2}, {}, {}, 1, 1.0, 2},
};

shape_v halve(shape_v s, const axes_v& axes) {
  s[static_cast<std::size_t>(axes.back())] = s[static_cast<std::size_t>(axes.back())] / 2 + 1;
  return s;
}

class R2C : public testing::TestWithParam<fft_case> {};

TEST_P(R2C, MatchesHalfOfNaiveDft) {
  const fft_case& c = GetParam();
  const shape_v half = halve(c.shape, c.axes);
  const layout_holder in(c.shape, c.in_strides), out(half, c.out_strides);
  const std::size_t n = count(c.shape);
  auto x = random_values<double>(n, 21);
  if (!c.in_strides.empty() && c.in_strides[0] == 0)
    for (std::size_t p = 0; p < n; ++p) x[p] = x[p - p % c.shape[0]];
  const auto xbuf = scatter(x, c.shape, in.effective_strides(), 7.0);
  const auto xcopy = xbuf;
  std::vector<cplx> ybuf(span(half, out.effective_strides()), cplx(-5, -5));
  ASSERT_EQ(qrv_r2c(in.get(), xbuf.data(), out.get(), ybuf.data(),
                    static_cast<int32_t>(c.axes.size()), c.axes.data(), c.forward, c.fct,
                    c.nthreads),
            0)
      << qrv_message();
  auto ref = take_half(naive_dft(to_complex(x), c.shape, c.axes, c.forward != 0), c.shape,
                       static_cast<std::size_t>(c.axes.back()));
  for (auto& v : ref) v *= c.fct;
  EXPECT_LE(max_diff(gather(ybuf.data(), half, out.effective_strides()), ref),
            tolerance(n, std::abs(c.fct)));
  EXPECT_EQ(xbuf, xcopy);
}

INSTANTIATE_TEST_SUITE_P(Engine, R2C, testing::ValuesIn(r2c_cases));

class C2R : public testing::TestWithParam<fft_case> {};

// Input: the half spectrum of a real array; the backward transform with
// factor 1/N gives the array back, the forward one its mirrored copy.
TEST_P(C2R, InvertsTheHalfSpectrumOfARealArray) {
  const fft_case& c = GetParam();
  const shape_v half = halve(c.shape, c.axes);
  // Strides in the cases describe the real side first; here the complex side
  // is the input, so the roles swap.
  // A zero stride is valid only for inputs: such a case gets a column-major output.
  const bool zero = !c.in_strides.empty() && c.in_strides[0] == 0;
  const layout_holder in(half, c.out_strides), out(c.shape, zero ? stride_v{} : c.in_strides);
  const std::size_t n = count(c.shape);
  const auto x = random_values<double>(n, 31);
  const auto h = take_half(naive_dft(to_complex(x), c.shape, c.axes, true), c.shape,
                           static_cast<std::size_t>(c.axes.back()));
  const auto hbuf = scatter(h, half, in.effective_strides(), cplx(7, 7));
  const auto hcopy = hbuf;
  std::vector<double> ybuf(span(c.shape, out.effective_strides()), -5.0);
  double N = 1;
  for (auto a : c.axes) N *= static_cast<double>(c.shape[static_cast<std::size_t>(a)]);
  ASSERT_EQ(qrv_c2r(in.get(), hbuf.data(), out.get(), ybuf.data(),
                    static_cast<int32_t>(c.axes.size()), c.axes.data(), 0, c.fct / N, c.nthreads),
            0)
      << qrv_message();
  auto ref = x;
  for (auto& v : ref) v *= c.fct;
  EXPECT_LE(max_diff(gather(ybuf.data(), c.shape, out.effective_strides()), ref),
            tolerance(n, std::abs(c.fct)));
  EXPECT_EQ(hbuf, hcopy) << "c2r must not write its input";
}

INSTANTIATE_TEST_SUITE_P(Engine, C2R, testing::ValuesIn(r2c_cases));

TEST(C2RGeneric, MatchesRealPartOfInverseOfHermitianCompletion) {
  // A half spectrum from arbitrary data: the result is the real inverse DFT of
  // the Hermitian spectrum whose half it is, with the imaginary parts of the
  // self-mirrored elements ignored. Checked on a 1-D odd and even extent.
  for (uint64_t n : {5u, 6u}) {
    SCOPED_TRACE(n);
    const uint64_t m = n / 2 + 1;
    auto h = random_values<cplx>(m, 41 + n);
    std::vector<cplx> full(n);
    for (uint64_t k = 0; k < n; ++k) full[k] = k < m ? h[k] : std::conj(h[n - k]);
    full[0] = full[0].real();
    if (n % 2 == 0) full[n / 2] = full[n / 2].real();
    const auto ref = naive_dft(full, {n}, {0}, false);
    const layout_holder in({m}), out({n});
    std::vector<double> y(n);
    const int32_t ax = 0;
    ASSERT_EQ(qrv_c2r(in.get(), h.data(), out.get(), y.data(), 1, &ax, 0, 1.0, 1), 0);
    for (uint64_t k = 0; k < n; ++k) EXPECT_NEAR(y[k], ref[k].real(), tolerance(n));
  }
}

TEST(R2CRoundTrip, OddAndEvenHalvedAxisAndOnesGiveN) {
  for (uint64_t n1 : {5u, 6u}) {
    const shape_v shape{n1, 4};
    const axes_v axes{1, 0};
    const shape_v half = halve(shape, axes);
    const layout_holder rl(shape), cl(half);
    const auto x = random_values<double>(count(shape), 51);
    std::vector<cplx> h(count(half));
    std::vector<double> back(count(shape));
    ASSERT_EQ(qrv_r2c(rl.get(), x.data(), cl.get(), h.data(), 2, axes.data(), 1, 1.0, 1), 0);
    ASSERT_EQ(qrv_c2r(cl.get(), h.data(), rl.get(), back.data(), 2, axes.data(), 0,
                      1.0 / static_cast<double>(count(shape)), 1),
              0);
    EXPECT_LE(max_diff(back, x), tolerance(count(shape)));
    // All ones: f N in the first element, zero elsewhere.
    const std::vector<double> ones(count(shape), 1.0);
    ASSERT_EQ(qrv_r2c(rl.get(), ones.data(), cl.get(), h.data(), 2, axes.data(), 1, 2.5, 1), 0);
    EXPECT_NEAR(std::abs(h[0] - cplx(2.5 * static_cast<double>(count(shape)))), 0.0, 1e-12);
    for (std::size_t i = 1; i < h.size(); ++i) EXPECT_NEAR(std::abs(h[i]), 0.0, 1e-12);
  }
}

const std::vector<fft_case> c2c_real_cases = {
    {{1}, {0}, {}, {}, 1, 1.0, 1},
    {{2}, {0}, {}, {}, 1, 1.0, 1},
    {{4}, {0}, {}, {}, 1, 1.0, 1},
    {{5}, {0}, {}, {}, 0, 2.0, 1},
    {{4, 6}, {1, 0}, {}, {}, 1, 1.0, 2},
    {{4, 6}, {0, 1}, {}, {}, 0, 1.0, 3},
    {{4, 6}, {0}, {}, {}, 1, 1.0, 2},
    {{5, 3}, {1}, {3, 17}, {2, 11}, 1, 0.5, 2},
    {{3, 4, 5}, {2, 0, 1}, {}, {}, 1, 1.0, 4},
    {{3, 4, 5}, {0, 2}, {0, 3, 12}, {}, 0, 1.0, 2},
    {{4, 1, 6}, {1, 2}, {}, {}, 1, 1.0, 2},
};

class C2CReal : public testing::TestWithParam<fft_case> {};

TEST_P(C2CReal, MatchesFullNaiveDftWhateverTheOutputHeld) {
  const fft_case& c = GetParam();
  const layout_holder in(c.shape, c.in_strides), out(c.shape, c.out_strides);
  const std::size_t n = count(c.shape);
  auto x = random_values<double>(n, 61);
  if (!c.in_strides.empty() && c.in_strides[0] == 0)
    for (std::size_t p = 0; p < n; ++p) x[p] = x[p - p % c.shape[0]];
  const auto xbuf = scatter(x, c.shape, in.effective_strides(), 7.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<cplx> ybuf(span(c.shape, out.effective_strides()), cplx(nan, nan));
  ASSERT_EQ(qrv_c2c_real(in.get(), xbuf.data(), out.get(), ybuf.data(),
                         static_cast<int32_t>(c.axes.size()), c.axes.data(), c.forward, c.fct,
                         c.nthreads),
            0)
      << qrv_message();
  auto ref = naive_dft(to_complex(x), c.shape, c.axes, c.forward != 0);
  for (auto& v : ref) v *= c.fct;
  const auto y = gather(ybuf.data(), c.shape, out.effective_strides());
  EXPECT_LE(max_diff(y, ref), tolerance(n, std::abs(c.fct)));
  // Two different mirrored elements are exact conjugates (an element that is
  // its own mirror holds the conjugate of the rounded value written first).
  for (std::size_t p = 0; p < n; ++p) {
    auto idx = unravel(p, c.shape);
    for (auto a : c.axes) {
      const std::size_t ax = static_cast<std::size_t>(a);
      idx[ax] = (c.shape[ax] - idx[ax]) % c.shape[ax];
    }
    const std::size_t q = offset(idx, column_major(c.shape));
    if (q == p) continue;
    const cplx mirror = y[q];
    EXPECT_EQ(y[p].real(), mirror.real());
    EXPECT_EQ(y[p].imag(), -mirror.imag());
  }
}

INSTANTIATE_TEST_SUITE_P(Engine, C2CReal, testing::ValuesIn(c2c_real_cases));

TEST(C2CReal, SelfMirroredElementsAreConjugated) {
  // Extent 4: k = 0 and k = 2 are their own mirror; their imaginary parts end
  // as -0.0, the conjugate of the +0.0 that the real transform wrote.
  const layout_holder l({4});
  const std::vector<double> x{1, 2, 3, 4};
  std::vector<cplx> y(4);
  const int32_t ax = 0;
  ASSERT_EQ(qrv_c2c_real(l.get(), x.data(), l.get(), y.data(), 1, &ax, 1, 1.0, 1), 0);
  EXPECT_EQ(y[0].real(), 10.0);
  EXPECT_EQ(y[2].real(), -2.0);
  EXPECT_TRUE(std::signbit(y[0].imag()));
  EXPECT_TRUE(std::signbit(y[2].imag()));
  EXPECT_EQ(y[3], std::conj(y[1]));
}

// What the fill must make of the dense half spectrum `h` of a real array:
// above n/2 along the halved axis the conjugate of the mirror; in the planes
// k = 0 and k = n/2, of two different mirrored elements the one with the
// smaller index on the lowest-numbered axis where they differ keeps its value
// and the other becomes its conjugate; an element that is its own mirror
// becomes its own conjugate.
std::vector<cplx> expected_fill(const std::vector<cplx>& h, const shape_v& shape,
                                const axes_v& axes) {
  const std::size_t hx = static_cast<std::size_t>(axes.back());
  const shape_v half = halve(shape, axes);
  const stride_v hs = column_major(half);
  std::vector<cplx> y(count(shape));
  for (std::size_t p = 0; p < y.size(); ++p) {
    const auto idx = unravel(p, shape);
    auto mir = idx;
    for (auto a : axes) {
      const std::size_t ax = static_cast<std::size_t>(a);
      mir[ax] = (shape[ax] - idx[ax]) % shape[ax];
    }
    const std::size_t k = idx[hx], n = shape[hx];
    if (k > n / 2) {
      y[p] = std::conj(h[offset(mir, hs)]);
    } else if (k != 0 && 2 * k != n) {
      y[p] = h[offset(idx, hs)];
    } else if (mir == idx) {
      y[p] = std::conj(h[offset(idx, hs)]);
    } else {
      std::size_t d = 0;
      while (idx[d] == mir[d]) ++d;
      y[p] = idx[d] < mir[d] ? h[offset(idx, hs)] : std::conj(h[offset(mir, hs)]);
    }
  }
  return y;
}

struct fill_case {
  shape_v shape;
  axes_v axes;
  stride_v out_strides;
  int32_t nthreads;
};

// The fill shares out its work only from 32768 elements on: the last cases
// give several workers the part above n/2 or, last, the self-mirrored planes.
const std::vector<fill_case> fill_cases = {
    {{8}, {0}, {}, 1},
    {{7}, {0}, {3}, 1},
    {{6, 4}, {0, 1}, {}, 1},
    {{6, 4}, {1, 0}, {}, 1},
    {{5, 6}, {1}, {}, 1},
    {{4, 6, 5}, {2, 0, 1}, {}, 1},
    {{6, 4, 3}, {0, 2}, {1, 18, 6}, 1},
    {{1, 4, 2}, {1, 2, 0}, {}, 1},
    {{100000}, {0}, {}, 4},
    {{64, 32, 40}, {2, 0, 1}, {}, 4},
    {{64, 32, 40}, {1, 2, 0}, {}, 3},
    {{40, 34, 52}, {0, 2}, {}, 2},
    {{256, 256, 2}, {0, 1, 2}, {}, 3},
};

class HermitianFill : public testing::TestWithParam<fill_case> {};

TEST_P(HermitianFill, KeepsTheFirstOfEachMirroredPairBitForBit) {
  const fill_case& c = GetParam();
  const layout_holder in(c.shape), out(c.shape, c.out_strides);
  const shape_v half = halve(c.shape, c.axes);
  const layout_holder hl(half);
  const auto x = random_values<double>(count(c.shape), 67);
  std::vector<cplx> h(count(half));
  const auto naxes = static_cast<int32_t>(c.axes.size());
  ASSERT_EQ(qrv_r2c(in.get(), x.data(), hl.get(), h.data(), naxes, c.axes.data(), 1, 1.0, 1), 0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<cplx> ybuf(span(c.shape, out.effective_strides()), cplx(nan, nan));
  ASSERT_EQ(qrv_c2c_real(in.get(), x.data(), out.get(), ybuf.data(), naxes, c.axes.data(), 1, 1.0,
                         c.nthreads),
            0)
      << qrv_message();
  const auto y = gather(ybuf.data(), c.shape, out.effective_strides());
  const auto want = expected_fill(h, c.shape, c.axes);
  std::size_t wrong = 0;
  for (std::size_t p = 0; p < y.size(); ++p)
    if (std::memcmp(&y[p], &want[p], sizeof(cplx)) != 0) ++wrong;
  EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(Engine, HermitianFill, testing::ValuesIn(fill_cases));

// The fill at a rank whose walk, one level per axis, would overflow the
// stack: 100000 listed axes, all but two of extent 1, give the fill of the
// array without them, bit for bit.
TEST(HermitianFill, RankOfAHundredThousandListedAxes) {
  const shape_v flat{4, 3};
  const axes_v flat_axes{0, 1};
  shape_v deep(100000, 1);
  deep.front() = 4;
  deep.back() = 3;
  const layout_holder in(flat), hl(halve(flat, flat_axes));
  const auto x = random_values<double>(count(flat), 68);
  std::vector<cplx> h(count(halve(flat, flat_axes)));
  ASSERT_EQ(qrv_r2c(in.get(), x.data(), hl.get(), h.data(), 2, flat_axes.data(), 1, 1.0, 1), 0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<cplx> y(count(flat));
  const stride_v st = column_major(deep);
  const ducc0::detail_mav::vfmav<cplx> full(y.data(), qrv_shape(deep.begin(), deep.end()),
                                            qrv_strides(st.begin(), st.end()));
  qrv_axes all(deep.size());
  std::iota(all.begin(), all.end(), std::size_t(0));
  for (std::size_t w : {1, 3}) {
    // Column-major, the half spectrum is the leading part of the full one.
    std::fill(y.begin(), y.end(), cplx(nan, nan));
    std::copy(h.begin(), h.end(), y.begin());
    qrv_hermitian_fill(full, all, w);
    EXPECT_EQ(std::memcmp(y.data(), expected_fill(h, flat, flat_axes).data(),
                          y.size() * sizeof(cplx)),
              0);
  }
}

// Many axes of extent 1 change nothing: with 100000 of them, each transform
// gives, bit for bit, its result for the array without the unlisted ones,
// and answers at once.
TEST(DeepRank, UnlistedAxesOfExtentOneChangeNoResult) {
  shape_v deep(100000, 1);
  deep[3] = 4;
  deep[70000] = 3;
  deep.back() = 2;
  const shape_v flat{4, 1, 3, 2};  // deep without its unlisted axes of extent 1
  const axes_v deep_axes{12, 70000, 3}, flat_axes{1, 2, 0};
  const axes_v deep_long{70000, 3}, flat_long{2, 0};  // DCT-I: no listed extent 1
  struct side {
    layout_holder full, half;
    const axes_v& axes;
    const axes_v& long_axes;
  };
  const side sides[] = {{{deep}, {halve(deep, deep_axes)}, deep_axes, deep_long},
                        {{flat}, {halve(flat, flat_axes)}, flat_axes, flat_long}};
  const std::size_t n = count(flat), nh = count(halve(flat, flat_axes));
  const auto xc = random_values<cplx>(n, 95);
  const auto xr = random_values<double>(n, 96);
  // Each call writes complex (`c`) or real (`r`) output.
  struct call {
    const char* name;
    std::function<int32_t(const side&, cplx* c, double* r)> run;
  } calls[] = {
      {"c2c",
       [&](const side& s, cplx* c, double*) {
         return qrv_c2c(s.full.get(), xc.data(), s.full.get(), c, 3, s.axes.data(), 1, 0.5, 2);
       }},
      {"r2c",
       [&](const side& s, cplx* c, double*) {
         return qrv_r2c(s.full.get(), xr.data(), s.half.get(), c, 3, s.axes.data(), 0, 1.5, 1);
       }},
      {"c2r",
       [&](const side& s, cplx*, double* r) {
         return qrv_c2r(s.half.get(), xc.data(), s.full.get(), r, 3, s.axes.data(), 1, 0.5, 2);
       }},
      {"c2c_real",
       [&](const side& s, cplx* c, double*) {
         return qrv_c2c_real(s.full.get(), xr.data(), s.full.get(), c, 3, s.axes.data(), 1, 0.5, 2);
       }},
      {"dct-2",
       [&](const side& s, cplx*, double* r) {
         return qrv_dct(s.full.get(), xr.data(), s.full.get(), r, 3, s.axes.data(), 2, 0.5, 1, 2);
       }},
      {"dct-1",
       [&](const side& s, cplx*, double* r) {
         return qrv_dct(s.full.get(), xr.data(), s.full.get(), r, 2, s.long_axes.data(), 1, 1.0, 0,
                        1);
       }},
      {"dst-3",
       [&](const side& s, cplx*, double* r) {
         return qrv_dst(s.full.get(), xr.data(), s.full.get(), r, 3, s.axes.data(), 3, 2.0, 0, 2);
       }},
  };
  ASSERT_GE(xc.size(), nh);
  for (const auto& c : calls) {
    SCOPED_TRACE(c.name);
    std::vector<cplx> yc[2] = {std::vector<cplx>(n), std::vector<cplx>(n)};
    std::vector<double> yr[2] = {std::vector<double>(n), std::vector<double>(n)};
    for (int i = 0; i < 2; ++i)
      ASSERT_EQ(c.run(sides[i], yc[i].data(), yr[i].data()), 0) << qrv_message();
    EXPECT_EQ(std::memcmp(yc[0].data(), yc[1].data(), n * sizeof(cplx)), 0);
    EXPECT_EQ(std::memcmp(yr[0].data(), yr[1].data(), n * sizeof(double)), 0);
  }
  // The DCT-I length rule sees the listed axis of extent 1 at its own number.
  double y[24];
  EXPECT_EQ(qrv_dct(sides[0].full.get(), xr.data(), sides[0].full.get(), y, 3, deep_axes.data(), 1,
                    1.0, 0, 1),
            2);
  EXPECT_STREQ(qrv_message(), "DCT-I needs lengths of at least 2");
}

struct r2r_case {
  shape_v shape;
  axes_v axes;
  stride_v in_strides;
  stride_v out_strides;
  bool in_place;
};

const std::vector<r2r_case> r2r_layouts = {
    {{2}, {0}, {}, {}, false},
    {{9}, {0}, {}, {}, false},
    {{8}, {0}, {2}, {}, true},
    {{6, 5}, {1, 0}, {}, {}, false},
    {{6, 5}, {0}, {5, 1}, {}, false},
    {{5, 3, 4}, {2, 0, 1}, {}, {}, true},
    {{3, 4, 2}, {1}, {0, 3, 12}, {}, false},  // zero stride on an unlisted axis
};

class R2R : public testing::TestWithParam<std::tuple<r2r_case, bool, int, bool>> {};

TEST_P(R2R, MatchesNaiveSeparableTransform) {
  const auto& [c, cosine, type, ortho] = GetParam();
  const layout_holder in(c.shape, c.in_strides);
  const layout_holder out(c.shape, c.in_place ? c.in_strides : c.out_strides);
  const std::size_t n = count(c.shape);
  auto x = random_values<double>(n, 71 + type);
  if (!c.in_strides.empty() && c.in_strides[0] == 0)
    for (std::size_t p = 0; p < n; ++p) x[p] = x[p - p % c.shape[0]];
  auto xbuf = scatter(x, c.shape, in.effective_strides(), 7.0);
  std::vector<double> obuf(span(c.shape, out.effective_strides()), -5.0);
  double* y = c.in_place ? xbuf.data() : obuf.data();
  const double fct = ortho ? ortho_factor(c.shape, c.axes, cosine, type) : 1.5;
  const auto fn = cosine ? qrv_dct : qrv_dst;
  const int32_t ortho_flag = ortho ? (type % 2 ? 2 : -1) : 0;  // any nonzero value
  ASSERT_EQ(fn(in.get(), xbuf.data(), out.get(), y, static_cast<int32_t>(c.axes.size()),
               c.axes.data(), type, fct, ortho_flag, type),
            0)
      << qrv_message();
  auto ref = naive_r2r(x, c.shape, c.axes, cosine, type, ortho);
  for (auto& v : ref) v *= fct;
  const auto got = gather(y, c.shape, out.effective_strides());
  double scale = fct;
  for (std::size_t i = 0; i < c.axes.size(); ++i) scale *= 2;
  EXPECT_LE(max_diff(got, ref), tolerance(n, scale));
  if (ortho && (c.in_strides.empty() || c.in_strides[0] != 0)) {
    // Orthonormal: the sum of squares is kept.
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < n; ++i) sx += x[i] * x[i], sy += got[i] * got[i];
    EXPECT_NEAR(sy, sx, 1e-12 * static_cast<double>(n));
  }
}

INSTANTIATE_TEST_SUITE_P(Engine, R2R,
                         testing::Combine(testing::ValuesIn(r2r_layouts), testing::Bool(),
                                          testing::Values(1, 2, 3, 4), testing::Bool()));

TEST(R2R, ExtentOneIsUnderNoLengthRuleExceptDctI) {
  const layout_holder l({1, 3});
  const std::vector<double> x{2.0, 1.0, 1.0};
  std::vector<double> y(3);
  const int32_t ax0 = 0;
  for (int type = 1; type <= 4; ++type) {
    EXPECT_EQ(qrv_dst(l.get(), x.data(), l.get(), y.data(), 1, &ax0, type, 1.0, 0, 1), 0);
    EXPECT_NEAR(y[0], naive_r2r_1d({2.0}, false, type, false)[0], 1e-14);
    if (type > 1) {
      EXPECT_EQ(qrv_dct(l.get(), x.data(), l.get(), y.data(), 1, &ax0, type, 1.0, 0, 1), 0);
    }
  }
  // DCT-I over axis 1 only: the extent-1 axis is not listed.
  const int32_t ax1 = 1;
  EXPECT_EQ(qrv_dct(l.get(), x.data(), l.get(), y.data(), 1, &ax1, 1, 1.0, 0, 1), 0);
}

TEST(HugeStrides, AxesOfExtentOneMayCarryAnyStride) {
  // Strides of axes of extent 1 never step, so even INT64_MAX passes the
  // bounds; the transforms must treat them as the array without those axes.
  const int64_t big = std::numeric_limits<int64_t>::max();
  const shape_v shape{1, 3, 2};
  const stride_v in_st{big, 3, 1}, out_st{big, 1, 3};
  const layout_holder in(shape, in_st), out(shape, out_st);
  const axes_v axes{2, 0, 1};
  const auto xc = random_values<cplx>(6, 93);
  const auto xcbuf = scatter(xc, shape, {0, 3, 1}, cplx(0, 0));
  std::vector<cplx> yc(6);
  ASSERT_EQ(qrv_c2c(in.get(), xcbuf.data(), out.get(), yc.data(), 3, axes.data(), 1, 1.0, 1), 0)
      << qrv_message();
  EXPECT_LE(max_diff(gather(yc.data(), shape, {0, 1, 3}), naive_dft(xc, shape, axes, true)),
            tolerance(6));
  const auto xr = random_values<double>(6, 94);
  const auto xrbuf = scatter(xr, shape, {0, 3, 1}, 0.0);
  std::vector<double> yr(6);
  const axes_v two{2, 1};
  for (int type = 1; type <= 4; ++type) {
    ASSERT_EQ(qrv_dst(in.get(), xrbuf.data(), out.get(), yr.data(), 2, two.data(), type, 1.0, 0, 1),
              0)
        << qrv_message();
    EXPECT_LE(max_diff(gather(yr.data(), shape, {0, 1, 3}),
                       naive_r2r(xr, shape, two, false, type, false)),
              tolerance(6, 4));
  }
  std::vector<cplx> full(6);
  ASSERT_EQ(qrv_c2c_real(in.get(), xrbuf.data(), out.get(), full.data(), 3, axes.data(), 1, 1.0, 2),
            0);
  EXPECT_LE(max_diff(gather(full.data(), shape, {0, 1, 3}),
                     naive_dft(to_complex(xr), shape, axes, true)),
            tolerance(6));
}

// ducc0 splits its loops only for arrays above 32768 elements; these sizes
// make it use several workers.
TEST(Workers, SeveralWorkersGiveTheOneWorkerResult) {
  const shape_v shape{64, 48, 24};
  const std::size_t n = count(shape);
  const layout_holder l(shape);
  const axes_v axes{2, 0, 1};
  const auto xc = random_values<cplx>(n, 81);
  const auto xr = random_values<double>(n, 82);
  const shape_v half = halve(shape, axes);
  const layout_holder hl(half);
  for (int32_t w : {2, 3, 8}) {
    SCOPED_TRACE(w);
    std::vector<cplx> a(n), b(n);
    ASSERT_EQ(qrv_c2c(l.get(), xc.data(), l.get(), a.data(), 3, axes.data(), 1, 1.0, 1), 0);
    ASSERT_EQ(qrv_c2c(l.get(), xc.data(), l.get(), b.data(), 3, axes.data(), 1, 1.0, w), 0);
    EXPECT_EQ(a, b);
    std::vector<cplx> ha(count(half)), hb(count(half));
    ASSERT_EQ(qrv_r2c(l.get(), xr.data(), hl.get(), ha.data(), 3, axes.data(), 1, 1.0, 1), 0);
    ASSERT_EQ(qrv_r2c(l.get(), xr.data(), hl.get(), hb.data(), 3, axes.data(), 1, 1.0, w), 0);
    EXPECT_EQ(ha, hb);
    std::vector<double> ra(n), rb(n);
    ASSERT_EQ(qrv_c2r(hl.get(), ha.data(), l.get(), ra.data(), 3, axes.data(), 0, 1.0, 1), 0);
    ASSERT_EQ(qrv_c2r(hl.get(), ha.data(), l.get(), rb.data(), 3, axes.data(), 0, 1.0, w), 0);
    EXPECT_EQ(ra, rb);
    ASSERT_EQ(qrv_c2c_real(l.get(), xr.data(), l.get(), a.data(), 3, axes.data(), 1, 1.0, 1), 0);
    ASSERT_EQ(qrv_c2c_real(l.get(), xr.data(), l.get(), b.data(), 3, axes.data(), 1, 1.0, w), 0);
    EXPECT_EQ(a, b);
    for (int type = 1; type <= 4; ++type) {
      ASSERT_EQ(qrv_dct(l.get(), xr.data(), l.get(), ra.data(), 3, axes.data(), type, 1.0, 1, 1),
                0);
      ASSERT_EQ(qrv_dct(l.get(), xr.data(), l.get(), rb.data(), 3, axes.data(), type, 1.0, 1, w),
                0);
      EXPECT_EQ(ra, rb);
      ASSERT_EQ(qrv_dst(l.get(), xr.data(), l.get(), ra.data(), 3, axes.data(), type, 1.0, 0, 1),
                0);
      ASSERT_EQ(qrv_dst(l.get(), xr.data(), l.get(), rb.data(), 3, axes.data(), type, 1.0, 0, w),
                0);
      EXPECT_EQ(ra, rb);
    }
  }
  EXPECT_GE(qrv_pool_size(), 8u);
}

}  // namespace
