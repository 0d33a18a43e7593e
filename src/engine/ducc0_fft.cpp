// Instantiates ducc0's multi-dimensional transforms in double precision; the
// rest of the engine sees their declarations in ducc0/fft/fft.h only.
#include <algorithm>          // std::copy_n
#include <experimental/simd>  // std::experimental::native_simd
#include <type_traits>        // std::is_same_v

#include "contiguous.hpp"
#include "ducc0/fft/fftnd_impl.h"

// The build information that the library reports is a fact of this build:
// portable two-double vectors and no fused multiply-add. The fuzzer's clang
// build, which checks memory safety only, gets ducc0's own vector types.
#ifndef QRV_FUZZ_BUILD
static_assert(
    std::is_same_v<ducc0::detail_simd::native_simd<double>, std::experimental::native_simd<double>>,
    "ducc0 must use the standard library's portable SIMD types");
static_assert(ducc0::detail_simd::native_simd<double>::size() == 2,
              "ducc0's vectors must hold two doubles: build without -march flags");
#if defined(__FMA__) || defined(__FMA4__) || defined(__AVX__)
#error "build without -march/AVX/FMA flags: the library promises no fused multiply-add"
#endif
#endif  // QRV_FUZZ_BUILD

namespace ducc0 {
namespace detail_fft {

// Only the overloads that the engine calls.
template void c2c(const cfmav<std::complex<double>>& in, const vfmav<std::complex<double>>& out,
                  const shape_t& axes, bool forward, double fct, size_t nthreads);
template void r2c(const cfmav<double>& in, const vfmav<std::complex<double>>& out,
                  const shape_t& axes, bool forward, double fct, size_t nthreads);
template void c2r(const cfmav<std::complex<double>>& in, const vfmav<double>& out,
                  const shape_t& axes, bool forward, double fct, size_t nthreads);
template void dct(const cfmav<double>& in, const vfmav<double>& out, const shape_t& axes, int type,
                  double fct, bool ortho, size_t nthreads);
template void dst(const cfmav<double>& in, const vfmav<double>& out, const shape_t& axes, int type,
                  double fct, bool ortho, size_t nthreads);

}  // namespace detail_fft
}  // namespace ducc0

namespace {

// What ducc0's general_nd does for a contiguous vector: the cached plan of
// that length, made for a single vector, and the executor's simple call.
template <typename Plan, typename T, typename Exec>
void qrv_contiguous(const T* x, T* y, std::size_t n, const Exec& exec, double fct,
                    std::size_t nthreads) {
  const auto plan = ducc0::detail_fft::get_plan<Plan>(n, true);
  exec.exec_simple(x, y, *plan, fct, nthreads);
}

// What ducc0's general_r2c and general_c2r do for a single vector: the plan
// of that length made for a single vector, applied in their working storage.
// `fill` writes the n values to transform into the buffer it is given,
// `take` reads the n results from the pointer that the plan returns.
template <typename Fill, typename Take>
void qrv_real_vector(std::size_t n, bool r2hc, double fct, std::size_t nthreads, Fill&& fill,
                     Take&& take) {
  using namespace ducc0::detail_fft;
  const auto plan = get_plan<pocketfft_r<double>>(n, true);
  TmpStorage<double, double> storage(1, n, plan->bufsize(), 1, false);
  TmpStorage2<double, double, double> storage2(storage);
  double* dbuf = storage2.dataBuf();
  fill(dbuf);
  take(plan->exec(dbuf, storage2.transformBuf(), fct, r2hc, nthreads));
}

}  // namespace

void qrv_contiguous_c2c(const std::complex<double>* x, std::complex<double>* y, std::size_t n,
                        bool forward, double fct, std::size_t nthreads) {
  using ducc0::Cmplx;
  using ducc0::detail_fft::pocketfft_c;
  // The same reinterpretation as ducc0's c2c makes of its views.
  qrv_contiguous<pocketfft_c<double>>(reinterpret_cast<const Cmplx<double>*>(x),
                                      reinterpret_cast<Cmplx<double>*>(y), n,
                                      ducc0::detail_fft::ExecC2C{forward}, fct, nthreads);
}

// The half spectrum is packed as FFTPACK orders it, and unpacked alike.
void qrv_contiguous_r2c(const double* x, std::complex<double>* y, std::size_t n, bool forward,
                        double fct, std::size_t nthreads) {
  qrv_real_vector(
      n, true, fct, nthreads, [&](double* dbuf) { std::copy_n(x, n, dbuf); },
      [&](const double* res) {
        auto* out = reinterpret_cast<ducc0::Cmplx<double>*>(y);
        out[0].Set(res[0]);
        std::size_t i = 1, ii = 1;
        if (forward)
          for (; i < n - 1; i += 2, ++ii) out[ii].Set(res[i], res[i + 1]);
        else
          for (; i < n - 1; i += 2, ++ii) out[ii].Set(res[i], -res[i + 1]);
        if (i < n) out[ii].Set(res[i]);
      });
}

void qrv_contiguous_c2r(const std::complex<double>* x, double* y, std::size_t n, bool forward,
                        double fct, std::size_t nthreads) {
  qrv_real_vector(
      n, false, fct, nthreads,
      [&](double* dbuf) {
        const auto* in = reinterpret_cast<const ducc0::Cmplx<double>*>(x);
        dbuf[0] = in[0].r;
        std::size_t i = 1, ii = 1;
        if (forward)
          for (; i < n - 1; i += 2, ++ii) {
            dbuf[i] = in[ii].r;
            dbuf[i + 1] = -in[ii].i;
          }
        else
          for (; i < n - 1; i += 2, ++ii) {
            dbuf[i] = in[ii].r;
            dbuf[i + 1] = in[ii].i;
          }
        if (i < n) dbuf[i] = in[ii].r;
      },
      [&](const double* res) { std::copy_n(res, n, y); });
}

void qrv_contiguous_dcst(const double* x, double* y, std::size_t n, bool cosine, int type,
                         double fct, bool ortho, std::size_t nthreads) {
  using namespace ducc0::detail_fft;
  const ExecDcst exec{ortho, type, cosine};
  if (type == 1 && cosine)
    qrv_contiguous<T_dct1<double>>(x, y, n, exec, fct, nthreads);
  else if (type == 1)
    qrv_contiguous<T_dst1<double>>(x, y, n, exec, fct, nthreads);
  else if (type == 4)
    qrv_contiguous<T_dcst4<double>>(x, y, n, exec, fct, nthreads);
  else
    qrv_contiguous<T_dcst23<double>>(x, y, n, exec, fct, nthreads);
}
