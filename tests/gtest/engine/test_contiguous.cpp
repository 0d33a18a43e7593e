// One contiguous vector transformed along its one axis: the engine skips its
// views for it, and must give, bit for bit, what ducc0's own transform gives
// on views of the same memory; every failure still comes from the general
// checks, with their messages.
#include <gtest/gtest.h>

#include <cstdint>     // int32_t, uint64_t
#include <cstring>     // std::memcmp
#include <functional>  // std::function
#include <vector>      // std::vector

#include "contiguous.hpp"   // qrv_contiguous_c2c_limit
#include "ducc0/fft/fft.h"  // ducc0::detail_fft::{c2c, r2c, c2r, dct, dst}
#include "engine_test_support.hpp"
#include "hermitian.hpp"  // qrv_hermitian_fill
#include "layout.hpp"     // qrv_shape, qrv_strides, qrv_axes
#include "qrv_core.hpp"
#include "qrv_engine.hpp"

namespace {

using namespace qrv_test;
using ducc0::detail_mav::cfmav;
using ducc0::detail_mav::vfmav;

// Compares the raw bytes, which is stricter than operator==: a -0.0 against a 0.0, or two NaNs
// with different bits, counts as a difference. The sizes are checked first, so memcmp only runs
// over two buffers of equal length.
template <typename T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// The single axis 0, handed to every direct ducc0 call in these tests.
const qrv_axes axis0{0};

TEST(Contiguous, C2CIsDucc0sOwnResult) {
  // The lengths run from 1 up to qrv_contiguous_c2c_limit. Both sides of that limit are checked
  // against the same ducc0 result, so the two roads must agree bit for bit.
  const uint64_t lengths[] = {1,
                              2,
                              3,
                              7,
                              16,
                              64,
                              97,
                              1000,
                              4096,
                              qrv_contiguous_c2c_limit - 1,
                              qrv_contiguous_c2c_limit};  // the last takes the general road
  for (uint64_t n : lengths)
    for (int32_t forward : {1, 0})
      for (bool in_place : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "n " << n << " forward " << forward << " in place " << in_place);
        // The backward calls use 0.5, so a scale other than 1 is applied and compared too.
        const double fct = forward ? 1.0 : 0.5;
        const auto x = random_values<cplx>(n, 31 + n);
        std::vector<cplx> want(n);
        // The reference comes from ducc0 directly, on views of x and want, with one worker.
        ducc0::detail_fft::c2c<double>(cfmav<cplx>(x.data(), qrv_shape{n}),
                                       vfmav<cplx>(want.data(), qrv_shape{n}), axis0, forward != 0,
                                       fct, 1);
        const uint64_t shape[] = {n};
        const int64_t unit[] = {1};
        // The input gives no strides and the output gives an explicit unit stride, so both ways of
        // describing the packed vector are exercised.
        const qrv_layout in{1, shape, nullptr}, out{1, shape, unit};
        // y starts as a copy of x. In place, the engine therefore reads x's values from y; out of
        // place, y is simply overwritten.
        std::vector<cplx> y(x);
        const int32_t axes[] = {0};
        // The engine is asked for two workers against the reference's one, and must still match it
        // exactly.
        ASSERT_EQ(qrv_c2c(&in, in_place ? y.data() : x.data(), &out, y.data(), 1, axes, forward,
                          fct, 2),
                  0)
            << qrv_message();
        EXPECT_STREQ(qrv_message(), "");
        EXPECT_TRUE(same_bits(y, want));
      }
}

TEST(Contiguous, RealTransformsAreDucc0sOwnResults) {
  for (uint64_t n : {1, 2, 3, 8, 15, 64, 1001, 4096})
    for (int32_t forward : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " forward " << forward);
      // The half-spectrum length, for example n = 15 gives h = 8 and n = 8 gives h = 5.
      const uint64_t h = n / 2 + 1;
      const auto xr = random_values<double>(n, 50 + n);
      const auto xc = random_values<cplx>(h, 60 + n);
      const qrv_shape full{n}, half{h};
      const uint64_t fs[] = {n}, hs[] = {h};
      const qrv_layout lf{1, fs, nullptr}, lh{1, hs, nullptr};
      const int32_t axes[] = {0};

      // got_h is preset to (-1, -1), so any element the engine leaves unwritten shows up as a
      // mismatch.
      std::vector<cplx> want_h(h), got_h(h, cplx(-1, -1));
      ducc0::detail_fft::r2c<double>(cfmav<double>(xr.data(), full),
                                     vfmav<cplx>(want_h.data(), half), axis0, forward != 0, 0.5, 1);
      ASSERT_EQ(qrv_r2c(&lf, xr.data(), &lh, got_h.data(), 1, axes, forward, 0.5, 1), 0)
          << qrv_message();
      EXPECT_TRUE(same_bits(got_h, want_h));

      std::vector<double> want_r(n), got_r(n, -1.0);
      ducc0::detail_fft::c2r<double>(cfmav<cplx>(xc.data(), half),
                                     vfmav<double>(want_r.data(), full), axis0, forward != 0, 2.0,
                                     1);
      ASSERT_EQ(qrv_c2r(&lh, xc.data(), &lf, got_r.data(), 1, axes, forward, 2.0, 1), 0)
          << qrv_message();
      EXPECT_TRUE(same_bits(got_r, want_r));

      // The full spectrum: ducc0's half spectrum, then the fill.
      std::vector<cplx> want_f(n), got_f(n, cplx(-1, -1));
      ducc0::detail_fft::r2c<double>(cfmav<double>(xr.data(), full),
                                     vfmav<cplx>(want_f.data(), half), axis0, forward != 0, 0.5, 1);
      // The view covers all n elements of want_f. Its first h hold ducc0's half spectrum, and
      // qrv_hermitian_fill writes the remaining elements from them.
      const vfmav<cplx> want_view(want_f.data(), full);
      // The fill runs between qrv_pool_enter(1) and qrv_pool_leave, which take and then free the
      // transform lock with one worker around it.
      qrv_pool_enter(1);
      qrv_hermitian_fill(want_view, axis0, 1);
      qrv_pool_leave();
      ASSERT_EQ(qrv_c2c_real(&lf, xr.data(), &lf, got_f.data(), 1, axes, forward, 0.5, 1), 0)
          << qrv_message();
      EXPECT_TRUE(same_bits(got_f, want_f));
    }
}

TEST(Contiguous, DctAndDstAreDucc0sOwnResults) {
  for (bool cosine : {true, false})
    for (int type = 1; type <= 4; ++type)
      for (bool ortho : {false, true})
        for (uint64_t n : {1, 2, 5, 64, 1000}) {
          // DCT-I is rejected for lengths below 2 (see the failure table below), so n = 1 is
          // skipped only for that type.
          if (cosine && type == 1 && n < 2) continue;
          SCOPED_TRACE(testing::Message() << (cosine ? "dct" : "dst") << " type " << type
                                          << " ortho " << ortho << " n " << n);
          const auto x = random_values<double>(n, 77 + n);
          std::vector<double> want(n);
          const cfmav<double> xv(x.data(), qrv_shape{n});
          const vfmav<double> wv(want.data(), qrv_shape{n});
          if (cosine)
            ducc0::detail_fft::dct<double>(xv, wv, axis0, type, 0.25, ortho, 1);
          else
            ducc0::detail_fft::dst<double>(xv, wv, axis0, type, 0.25, ortho, 1);
          const uint64_t shape[] = {n};
          const qrv_layout lay{1, shape, nullptr};
          const int32_t axes[] = {0};
          std::vector<double> y(n, -1.0);
          // qrv_dct and qrv_dst share one signature, so a single call line serves both.
          const auto run = cosine ? qrv_dct : qrv_dst;
          ASSERT_EQ(run(&lay, x.data(), &lay, y.data(), 1, axes, type, 0.25, ortho, 1), 0)
              << qrv_message();
          EXPECT_TRUE(same_bits(y, want));
          // Input and output are now the same memory, and the result must still be the same bits
          // as the out-of-place one.
          y = x;  // in place
          ASSERT_EQ(run(&lay, y.data(), &lay, y.data(), 1, axes, type, 0.25, ortho, 1), 0);
          EXPECT_TRUE(same_bits(y, want));
        }
}

// Calls that look like one contiguous vector but fail a check: each gets
// the general checks' status and message.
TEST(Contiguous, FailuresKeepTheGeneralChecks) {
  // All rows point into the same 16-element buffers, so an overlap is set up by the pointer
  // offset. For example, r2c writes 5 complex values, which is 10 doubles, from r + 6 to r + 16;
  // that range meets the 8-double input r..r + 8 in its last two doubles. Likewise, the DST output
  // at r + 4 covers r + 4..r + 12, half over the input.
  const uint64_t n8[] = {8}, n7[] = {7}, n5[] = {5}, n1[] = {1};
  const qrv_layout l8{1, n8, nullptr}, l7{1, n7, nullptr}, l5{1, n5, nullptr}, l1{1, n1, nullptr};
  std::vector<cplx> zc(16);
  std::vector<double> zr(16);
  cplx* c = zc.data();
  double* r = zr.data();
  const int32_t a0[] = {0}, a1[] = {1}, a00[] = {0, 0};
  struct row {
    const char* what;
    std::function<int32_t()> call;
    int32_t status;
    const char* message;
  } rows[] = {
      {"c2c, output one element on", [&] { return qrv_c2c(&l8, c, &l8, c + 1, 1, a0, 1, 1, 1); }, 1,
       "input and output overlap but are not the same view"},
      {"c2c, extents differ", [&] { return qrv_c2c(&l8, c, &l7, c + 8, 1, a0, 1, 1, 1); }, 2,
       "input and output shapes differ"},
      {"c2c, axis 1", [&] { return qrv_c2c(&l8, c, &l8, c + 8, 1, a1, 1, 1, 1); }, 1,
       "axis out of range"},
      {"c2c, axis 0 twice", [&] { return qrv_c2c(&l8, c, &l8, c + 8, 2, a00, 1, 1, 1); }, 1,
       "duplicate axis"},
      {"c2c, null x", [&] { return qrv_c2c(&l8, nullptr, &l8, c, 1, a0, 1, 1, 1); }, 1,
       "NULL data pointer"},
      {"dct, type 5", [&] { return qrv_dct(&l8, r, &l8, r + 8, 1, a0, 5, 1, 0, 1); }, 1,
       "transform type must be 1, 2, 3 or 4"},
      {"dct-I of length 1", [&] { return qrv_dct(&l1, r, &l1, r + 8, 1, a0, 1, 1, 0, 1); }, 2,
       "DCT-I needs lengths of at least 2"},
      {"r2c, output over the input's end",
       [&] { return qrv_r2c(&l8, r, &l5, reinterpret_cast<cplx*>(r + 6), 1, a0, 1, 1, 1); }, 1,
       "input and output must not overlap"},
      {"r2c, output not halved", [&] { return qrv_r2c(&l8, r, &l8, c + 8, 1, a0, 1, 1, 1); }, 2,
       "output shape must halve the last axis"},
      {"c2r, input not halved", [&] { return qrv_c2r(&l8, c, &l8, r, 1, a0, 1, 1, 1); }, 2,
       "input shape must be the halved output shape"},
      {"full spectrum in place",
       [&] { return qrv_c2c_real(&l8, r, &l8, reinterpret_cast<cplx*>(r), 1, a0, 1, 1, 1); }, 1,
       "input and output must not overlap"},
      {"dst, output half over the input",
       [&] { return qrv_dst(&l8, r, &l8, r + 4, 1, a0, 2, 1, 0, 1); }, 1,
       "input and output overlap but are not the same view"},
  };
  // Each row checks both the status and the exact message, so a failure caught by a different
  // check would show even when the status code matched.
  for (const row& w : rows) {
    SCOPED_TRACE(w.what);
    EXPECT_EQ(w.call(), w.status);
    EXPECT_STREQ(qrv_message(), w.message);
  }
}

}  // namespace
